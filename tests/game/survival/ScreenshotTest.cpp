// Headless screenshots of the survival screens, taken by the game itself: `ironpost --headless
// --scene SurvivalMode --screenshot FILE` on a copy of the scene that carries the
// SurvivalScreenFixture, which takes the run to the screen and ends the run there. The scope by
// day and by night, the slow-motion bullet camera and the game-over panel are checked against
// the run's report (where the layout put each element, where the zombies stand); the first
// visit's guide in Farsi too. SURVIVAL_SHOTS_DIR keeps the pictures and reports for a person to
// look at (tests/app/survival_screenshots.sh).
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Settings.h"
#include "tests/support/GameShot.h"

namespace survival_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Shot {
  engine::Image image;
  json screen;  // the fixture's report section
};

float Luma(const uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

class SurvivalScreenshotTest : public testing_support::GameShotTest {
 protected:
  Shot Take(const std::string& screen, const std::string& language, bool seenGuide = true) {
    std::string name = screen + "-" + language;
    if (seenGuide) {
      // A player past the first visit's guide (the run's store, as TakeGameShot lays it out).
      EXPECT_TRUE(engine::Settings::OpenFile((dir_ / name / "data").string()));
      engine::Settings::SetString("GameData", R"({"firstTimeHunterMode":false})");
      engine::Settings::Close();
      engine::Settings::UseMemory();
    }
    testing_support::GameShotRun run;
    run.scene = "SurvivalMode";
    run.fixture = {{"type", "SurvivalScreenFixture"}, {"fields", {{"screen", screen}}}};
    run.language = language;
    run.frames = 20000;  // the fixture ends the run at its screen
    run.width = kWidth;
    run.height = kHeight;
    run.keepDirVariable = "SURVIVAL_SHOTS_DIR";
    testing_support::GameShot g = testing_support::TakeGameShot(dir_, name, run);
    EXPECT_EQ(g.exitCode, 0) << g.command;
    EXPECT_GT(g.image.width, 0) << "no picture from " << name;
    Shot s;
    s.image = std::move(g.image);
    if (g.report.is_object() && g.report.contains("survivalScreen"))
      s.screen = g.report["survivalScreen"];
    EXPECT_TRUE(s.screen.is_object()) << "no survivalScreen section in the report of " << name;
    std::ifstream logIn(dir_ / name / "log.txt");
    std::stringstream log;
    log << logIn.rdbuf();
    EXPECT_EQ(log.str().find("never came"), std::string::npos) << name << ": " << log.str();
    return s;
  }

  static bool Shown(const Shot& s, const std::string& element) {
    return s.screen.contains("elements") && s.screen["elements"].contains(element) &&
           s.screen["elements"][element].value("shown", false);
  }
  static bool RectOf(const Shot& s, const std::string& element, float r[4]) {
    if (!Shown(s, element) || !s.screen["elements"][element].contains("rect")) return false;
    for (int i = 0; i < 4; ++i) r[i] = s.screen["elements"][element]["rect"][i].get<float>();
    return true;
  }
  // Mean of a pixel measure over a rectangle (pixels, origin bottom-left).
  template <class F>
  static float Mean(const Shot& s, float x0, float y0, float x1, float y1, F f) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, int(y0)); y < std::min(s.image.height, int(y1)); ++y)
      for (int x = std::max(0, int(x0)); x < std::min(s.image.width, int(x1)); ++x, ++n)
        sum += f(&s.image.pixels[(size_t(y) * s.image.width + x) * 4]);
    return n ? float(sum / n) : 0;
  }
  // Share of the element's rectangle in the colour.
  static float Coverage(const Shot& s, const std::string& element, testing_support::Pixel test) {
    float r[4];
    return RectOf(s, element, r) ? testing_support::Coverage(s.image, r, test) : 0;
  }
  // The lens: a square in the middle of the scope, clear of the reticle's posts.
  static float LensLuma(const Shot& s) {
    float c = kHeight * 0.5f, h = kHeight * 0.22f, cx = kWidth * 0.5f;
    return Mean(s, cx - 3 * h, c - h, cx - 0.2f * h, c + h, Luma);
  }
  // The zombie nearest the crosshair, on the screen.
  static float NearestZombie(const Shot& s) {
    float best = 1e9f;
    for (const auto& z : s.screen["zombies"]) {
      if (z["dead"] || z["depth"].get<float>() <= 0) continue;
      float dx = z["screen"][0].get<float>() - kWidth / 2.0f;
      float dy = z["screen"][1].get<float>() - kHeight / 2.0f;
      best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
  }
};

TEST_F(SurvivalScreenshotTest, TheScopeByDayAndByNightShowsAZombieUnderTheCrosshair) {
  Shot day = Take("day-scope", "En");
  Shot night = Take("night-scope", "En");
  for (const Shot* s : {&day, &night}) {
    ASSERT_TRUE(s->screen.is_object());
    EXPECT_TRUE(s->screen["scoped"]);
    EXPECT_TRUE(Shown(*s, "aimPanel"));
    EXPECT_FALSE(Shown(*s, "gameUI"));
    EXPECT_LT(NearestZombie(*s), 40) << "no zombie under the crosshair";
    // Black beyond the lens; the lens shows the world.
    float corner = Mean(*s, 0, 0, 200, kHeight, Luma);
    EXPECT_LT(corner, 40);
    EXPECT_GT(LensLuma(*s), corner + 20);
    // The cartridges and the health bar stay on screen over the scope.
    EXPECT_TRUE(Shown(*s, "bulletParent"));
    EXPECT_TRUE(Shown(*s, "fillHealth"));
  }
  EXPECT_NEAR(day.screen["timeOfDay"].get<float>(), 10, 0.01f);
  EXPECT_NEAR(night.screen["timeOfDay"].get<float>(), 23, 0.01f);
  // Night is darker but still readable.
  EXPECT_LT(LensLuma(night), 0.8f * LensLuma(day));
  EXPECT_GT(LensLuma(night), 22);
}

TEST_F(SurvivalScreenshotTest, TheSlowMotionKillFollowsTheBullet) {
  Shot s = Take("slowmo", "En");
  ASSERT_TRUE(s.screen.is_object());
  EXPECT_TRUE(s.screen["followCamLive"]);
  EXPECT_NEAR(s.screen["timeScale"].get<float>(), 0.1f, 1e-4f);
  EXPECT_FALSE(Shown(s, "aimPanel"));
  // The picture is the world seen from behind the bullet, not the scope's black mask.
  EXPECT_GT(Mean(s, 0, 0, 200, kHeight, Luma), 60);
}

TEST_F(SurvivalScreenshotTest, TheGameOverPanelShowsTheRunTheReviveOfferAndTheButtons) {
  for (const char* language : {"En", "Fa"}) {
    SCOPED_TRACE(language);
    Shot s = Take("gameover", language);
    ASSERT_TRUE(s.screen.is_object());
    EXPECT_TRUE(Shown(s, "gameOverPanel"));
    EXPECT_TRUE(Shown(s, "continueButton"));
    EXPECT_TRUE(Shown(s, "buttonRoot"));
    EXPECT_EQ(s.screen["totalKillEndText"], "0");
    EXPECT_NE(s.screen["timeEndText"], "");
    EXPECT_GT(Coverage(s, "continueButton", testing_support::Green), 0.5f);
    EXPECT_GT(
        Coverage(s, "buttonRoot", [](const uint8_t* p) { return p[2] > 120 && p[2] >= p[0]; }),
        0.2f);
  }
}

TEST_F(SurvivalScreenshotTest, TheFirstVisitShowsTheGuideInThePlayersLanguage) {
  Shot s = Take("guide", "Fa", false);
  ASSERT_TRUE(s.screen.is_object());
  EXPECT_TRUE(Shown(s, "guidPanel"));
  EXPECT_FALSE(Shown(s, "startPanel"));
  EXPECT_FALSE(Shown(s, "gameUI"));
}

}  // namespace
}  // namespace survival_test
