// Headless screenshots of the island scene taken by the game itself, with the screen fixture
// driving the run to each moment: the boat under way, a fight at an island from the boat, the
// figure on foot with its joystick and the minimap, the pause under the in-game settings, and
// the lose screen (and that screen in Farsi). The run's report says where the screen put its parts;
// the picture must show them there. ISLAND_SHOTS_DIR keeps the pictures and reports for a person to
// look at.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GameShot.h"

namespace island_test {
namespace {

using nlohmann::json;
using testing_support::Coverage;
using testing_support::GameShot;
using testing_support::Pixel;

constexpr int kWidth = 1280, kHeight = 720;

bool Sea(const uint8_t* p) { return p[2] > 140 && p[2] > p[0] + 40 && p[1] > 90; }
bool Red(const uint8_t* p) { return p[0] > 170 && p[1] < 110 && p[2] < 110; }
bool Light(const uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; }
bool Sand(const uint8_t* p) {
  return p[0] > 180 && p[1] > 150 && p[2] > 90 && p[2] < 190 && p[0] > p[2] + 30;
}
bool PanelDark(const uint8_t* p) { return p[0] < 70 && p[1] < 80 && p[2] < 110; }
bool GreenUi(const uint8_t* p) { return p[1] > 140 && p[0] < 120 && p[2] < 140; }

class IslandScreenshots : public testing_support::GameShotTest {
 protected:
  GameShot Take(const std::string& screen, int frames, const std::string& language = "En") {
    testing_support::GameShotRun run;
    run.scene = "IslandMode";
    run.fixture = {{"type", "IslandScreenFixture"},
                   {"fields", {{"screen", screen}, {"delay", 1}, {"timeout", 80}}}};
    run.language = language;
    run.frames = frames;
    run.width = kWidth;
    run.height = kHeight;
    run.keepDirVariable = "ISLAND_SHOTS_DIR";
    GameShot g = testing_support::TakeGameShot(dir_, screen + "-" + language, run);
    EXPECT_EQ(g.exitCode, 0) << g.command;
    EXPECT_EQ(g.image.width, kWidth) << "no picture: " << g.command;
    EXPECT_TRUE(g.report.is_object() && g.report.contains("island")) << g.command;
    return g;
  }
  static json Island(const GameShot& g) { return g.report.value("island", json::object()); }
  static bool Rect(const GameShot& g, const std::string& element, float r[4]) {
    json e = Island(g)["screen"]["elements"][element];
    if (!e.value("shown", false)) return false;
    for (int i = 0; i < 4; ++i) r[i] = e["rect"][i].get<float>();
    return true;
  }
  // No two shown parts of the playing screen lie over each other.
  static void ExpectApart(const GameShot& g) {
    std::vector<std::pair<std::string, std::array<float, 4>>> shown;
    const json elements = Island(g)["screen"]["elements"];
    for (const auto& [name, e] : elements.items()) {
      if (!e.value("shown", false)) continue;
      std::array<float, 4> r{};
      for (int i = 0; i < 4; ++i) r[static_cast<size_t>(i)] = e["rect"][i].get<float>();
      shown.emplace_back(name, r);
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const auto& a = shown[i].second;
        const auto& b = shown[j].second;
        bool overlap =
            a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
        EXPECT_FALSE(overlap) << shown[i].first << " lies over " << shown[j].first;
      }
  }
  // The element shows, and at least `share` of its rectangle has the expected colour.
  static void ExpectDrawn(const GameShot& g, const std::string& element, Pixel test, float share) {
    float r[4];
    ASSERT_TRUE(Rect(g, element, r)) << element << " is not shown";
    EXPECT_GE(Coverage(g.image, r, test), share) << element << " is not drawn where it lies";
  }
};

TEST_F(IslandScreenshots, TheBoatUnderWay) {
  GameShot g = Take("travel", 300);
  json s = Island(g);
  EXPECT_GT(s["boat"]["speed"].get<float>(), 0) << "moving";
  EXPECT_EQ(s["ammo"], 200);
  // Sea across the lower middle of the view, the HUD's counters and fire control in place.
  const float sea[4] = {kWidth * 0.3f, kHeight * 0.45f, kWidth * 0.4f, kHeight * 0.1f};
  EXPECT_GE(Coverage(g.image, sea, Sea), 0.6f);
  ExpectDrawn(g, "AmmoPanel", PanelDark, 0.3f);
  ExpectDrawn(g, "FireButton", Red, 0.3f);
  ExpectDrawn(g, "MiniMapFrame", Sea, 0.4f);
  EXPECT_FALSE(s["screen"]["panels"]["countdown"].get<bool>());
  ExpectApart(g);
}

TEST_F(IslandScreenshots, AFightAtAnIslandFromTheBoat) {
  GameShot g = Take("fight", 1500);
  json s = Island(g);
  EXPECT_EQ(s["boat"]["speed"].get<float>(), 0) << "stopped at the island";
  EXPECT_LT(s["ammo"].get<int>(), 200) << "the gun has been firing";
  EXPECT_GT(s["livingEnemies"].get<int>() + s["kills"].get<int>(), 0);
  EXPECT_TRUE(s["screen"]["panels"]["countdown"].get<bool>());
  // The island's beach fills part of the view behind the crosshair.
  const float middle[4] = {kWidth * 0.2f, kHeight * 0.25f, kWidth * 0.6f, kHeight * 0.5f};
  EXPECT_GE(Coverage(g.image, middle, Sand), 0.1f);
  ExpectApart(g);
}

TEST_F(IslandScreenshots, OnFootWithTheJoystickAndTheMinimap) {
  GameShot g = Take("onfoot", 1300);
  json s = Island(g);
  EXPECT_EQ(s["playerState"], "playerInIsland");
  EXPECT_TRUE(s["screen"]["panels"]["inIsland"].get<bool>());
  EXPECT_FALSE(s["screen"]["panels"]["inBoat"].get<bool>());
  ExpectDrawn(g, "Joystick", Light, 0.15f);
  ExpectDrawn(g, "Hint", PanelDark, 0.3f);
  float r[4];
  ASSERT_TRUE(Rect(g, "MiniMapFrame", r));
  EXPECT_GE(Coverage(g.image, r, Sand), 0.05f) << "the island under the minimap";
  // The sand around the figure fills the view.
  const float middle[4] = {kWidth * 0.3f, kHeight * 0.3f, kWidth * 0.4f, kHeight * 0.4f};
  EXPECT_GE(Coverage(g.image, middle, Sand), 0.3f);
  ExpectApart(g);
}

TEST_F(IslandScreenshots, ThePauseUnderTheInGameSettings) {
  GameShot g = Take("pause", 120);
  json s = Island(g);
  EXPECT_TRUE(s["screen"]["panels"]["pause"].get<bool>());
  // The nested settings panel's header and the island's own resume button below it.
  ExpectDrawn(g, "ResumeButton", GreenUi, 0.3f);
  float header[4], resume[4];
  ASSERT_TRUE(Rect(g, "Header", header));
  ASSERT_TRUE(Rect(g, "ResumeButton", resume));
  EXPECT_GT(header[1], resume[1] + resume[3]) << "the settings sit above the resume button";
}

struct LoseCase {
  const char* language;
};

class IslandLoseScreenshots : public IslandScreenshots,
                              public testing::WithParamInterface<const char*> {};

TEST_P(IslandLoseScreenshots, TheLoseScreen) {
  GameShot g = Take("lose", 240, GetParam());
  json s = Island(g);
  EXPECT_TRUE(s["gameOver"].get<bool>());
  EXPECT_TRUE(s["screen"]["panels"]["lose"].get<bool>());
  EXPECT_TRUE(s["screen"]["panels"]["revive"].get<bool>());
  ExpectDrawn(g, "Header", Red, 0.5f);
  ExpectDrawn(g, "ReviveButton", GreenUi, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Languages, IslandLoseScreenshots, testing::Values("En", "Fa"));

}  // namespace
}  // namespace island_test
