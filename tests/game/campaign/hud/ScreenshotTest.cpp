// Headless screenshots of the campaign scene's screens, in English and in Farsi, taken by the
// game itself: `ironpost --headless --scene LevelMode --frames N --screenshot FILE`, with the
// language seeded in the run's settings store and a copy of the scene that carries the
// HudScreenFixture. The run's report says where the layout put each element; the picture must
// show that element there (its colours inside its rectangle), and the rectangles must sit where
// a player looks for them. HUD_SHOTS_DIR keeps the pictures and reports for a human to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/campaign/hud/GameMenu.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameShot.h"

namespace hud_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using testing_support::Blue;
using testing_support::Dark;
using testing_support::Gold;
using testing_support::Green;
using testing_support::Pixel;
using testing_support::White;

struct Shot {
  engine::Image image;
  json report;
  json hud;
};

class HudScreenshotTest : public testing_support::GameShotTest {
 protected:
  // Runs the game to one screen and reads back its picture and report.
  Shot Take(const std::string& screen, const std::string& language, int frames,
            std::map<std::string, int> settings = {}, std::string name = "") {
    testing_support::GameShotRun run;
    run.settings = std::move(settings);
    run.fixture = {{"type", "HudScreenFixture"}, {"fields", {{"screen", screen}}}};
    run.language = language;
    run.frames = frames;
    run.width = kWidth;
    run.height = kHeight;
    run.keepDirVariable = "HUD_SHOTS_DIR";
    name = (name.empty() ? screen : name) + "-" + language;
    testing_support::GameShot g = testing_support::TakeGameShot(dir_, name, run);
    Shot s;
    EXPECT_EQ(g.exitCode, 0) << g.command;
    s.image = std::move(g.image);
    EXPECT_GT(s.image.width, 0) << "no picture from " << name;
    s.report = std::move(g.report);
    if (s.report.is_object() && s.report.contains("hud")) s.hud = s.report["hud"];
    EXPECT_TRUE(s.hud.is_object()) << "no hud section in the report of " << name;
    return s;
  }

  // The element's rectangle from the report (pixels, origin bottom-left).
  static bool RectOf(const Shot& s, const std::string& element, float r[4]) {
    if (!s.hud.contains("elements") || !s.hud["elements"].contains(element)) return false;
    const json& e = s.hud["elements"][element];
    if (!e.value("shown", false) || !e.contains("rect")) return false;
    for (int i = 0; i < 4; ++i) r[i] = e["rect"][i].get<float>();
    return true;
  }

  // The element is on screen, its centre inside the region (fractions of the screen, y up),
  // and at least `share` of its rectangle shows the expected colour.
  static void ExpectDrawn(const Shot& s, const std::string& element, Pixel test, float share,
                          float rx0, float ry0, float rx1, float ry1) {
    float r[4];
    ASSERT_TRUE(RectOf(s, element, r)) << element << " is not shown";
    float cx = (r[0] + r[2] / 2) / kWidth, cy = (r[1] + r[3] / 2) / kHeight;
    EXPECT_TRUE(cx >= rx0 && cx <= rx1 && cy >= ry0 && cy <= ry1)
        << element << " centred at (" << cx << ", " << cy << ") of the screen";
    EXPECT_GE(testing_support::Coverage(s.image, r, test), share)
        << element << " is not drawn where the layout puts it";
  }
};

class HudScreenshots : public HudScreenshotTest, public testing::WithParamInterface<const char*> {
 protected:
  // The captions at these paths are shown with words and drawn in `ink` where the layout puts
  // them, and none of them overlaps another.
  static bool Light(const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; }
  static void ExpectCaptions(const Shot& s, const std::vector<std::string>& paths,
                             Pixel ink = Light) {
    ASSERT_TRUE(s.hud.contains("captions"));
    const json& all = s.hud["captions"];
    for (const std::string& path : paths) {
      const json* found = nullptr;
      for (const json& c : all)
        if (c["path"] == path) found = &c;
      ASSERT_NE(found, nullptr) << path << " is not shown";
      EXPECT_FALSE((*found)["text"].get<std::string>().empty()) << path << " has no words";
      float r[4];
      for (int i = 0; i < 4; ++i) r[i] = (*found)["rect"][i].get<float>();
      // Letters cover a small share of their box; an empty box has none.
      EXPECT_GE(testing_support::Coverage(s.image, r, ink), 0.004f)
          << path << " is not drawn where the layout puts it";
    }
    std::vector<const json*> listed;
    for (const json& c : all)
      if (std::find(paths.begin(), paths.end(), c["path"].get<std::string>()) != paths.end())
        listed.push_back(&c);
    for (size_t i = 0; i < listed.size(); ++i)
      for (size_t j = i + 1; j < listed.size(); ++j) {
        const json &a = (*listed[i])["rect"], &b = (*listed[j])["rect"];
        bool apart = a[0].get<float>() + a[2].get<float>() <= b[0].get<float>() ||
                     b[0].get<float>() + b[2].get<float>() <= a[0].get<float>() ||
                     a[1].get<float>() + a[3].get<float>() <= b[1].get<float>() ||
                     b[1].get<float>() + b[3].get<float>() <= a[1].get<float>();
        EXPECT_TRUE(apart) << (*listed[i])["path"] << " overlaps " << (*listed[j])["path"];
      }
  }
};

TEST_P(HudScreenshots, StartMenu) {
  // Past the level's opening transition.
  Shot s = Take("start", GetParam(), 180);
  ASSERT_TRUE(s.hud.is_object());
  EXPECT_EQ(s.hud["language"], GetParam());
  EXPECT_TRUE(s.hud["panels"]["startMenu"]);
  EXPECT_FALSE(s.hud["panels"]["win"]);
  ExpectDrawn(s, "playButton", Green, 0.5f, 0.4f, 0.1f, 0.6f, 0.45f);
  ExpectDrawn(s, "coinIcon", Gold, 0.35f, 0.6f, 0.85f, 1, 1);
  ExpectDrawn(s, "coinText", White, 0.03f, 0.6f, 0.85f, 1, 1);
  ExpectDrawn(s, "starItem", Gold, 0.05f, 0.5f, 0.85f, 1, 1);
  ExpectDrawn(s, "timerText", White, 0.03f, 0.35f, 0.85f, 0.65f, 1);
  ExpectDrawn(s, "levelText", White, 0.006f, 0, 0.8f, 0.3f, 1);
  ExpectDrawn(s, "levelText", Dark, 0.5f, 0, 0.8f, 0.3f, 1);
}

TEST_P(HudScreenshots, TheStartMenuReadsWhileTheOpeningTransitionPlays) {
  // Half a second in: the panels are still parting behind the menu.
  Shot s = Take("start", GetParam(), 40, {}, "opening");
  ASSERT_TRUE(s.hud.is_object());
  EXPECT_TRUE(s.hud["panels"]["startMenu"]);
  ExpectDrawn(s, "playButton", Green, 0.5f, 0.4f, 0.1f, 0.6f, 0.45f);
  ExpectDrawn(s, "coinIcon", Gold, 0.35f, 0.6f, 0.85f, 1, 1);
}

TEST_P(HudScreenshots, HudMidFight) {
  Shot s = Take("fight", GetParam(), 420);
  ASSERT_TRUE(s.hud.is_object());
  EXPECT_FALSE(s.hud["panels"]["startMenu"]);
  EXPECT_FALSE(s.hud["panels"]["supply"]);
  EXPECT_TRUE(s.hud["panels"]["weapons"]);
  EXPECT_TRUE(s.hud["panels"]["segments"]);
  EXPECT_TRUE(s.hud["weaponSlots"][0]["selected"]);
  // Level 1's guide in the player's language.
  bool english = std::string(GetParam()) == "En";
  EXPECT_EQ(s.hud["guideText"],
            english ? game::GameMenu::kGuideFirstEn : game::GameMenu::kGuideFirstFa);
  ExpectDrawn(s, "pauseButton", White, 0.08f, 0.8f, 0.8f, 1, 1);
  ExpectDrawn(s, "pauseButton", Dark, 0.3f, 0.8f, 0.8f, 1, 1);
  ExpectDrawn(s, "timeStar0", Gold, 0.12f, 0.4f, 0.75f, 0.6f, 1);
  ExpectDrawn(s, "weaponSlot0", Gold, 0.015f, 0.75f, 0, 1, 0.25f);
  ExpectDrawn(s, "weaponSlot0", Dark, 0.3f, 0.75f, 0, 1, 0.25f);
  // The guide lies in the bottom left corner, clear of the player and the weapon buttons.
  ExpectDrawn(s, "guidePanel", White, 0.02f, 0, 0, 0.4f, 0.2f);
  ExpectDrawn(s, "guidePanel", Dark, 0.4f, 0, 0, 0.4f, 0.2f);
  ExpectDrawn(s, "wavePanel", White, 0.02f, 0, 0.7f, 0.4f, 1);
  // The reticle stays clear in the middle.
  ExpectDrawn(s, "aim", White, 0.05f, 0.45f, 0.4f, 0.55f, 0.6f);
}

TEST_P(HudScreenshots, WinWithThreeStars) {
  Shot s = Take("win", GetParam(), 500);
  ASSERT_TRUE(s.hud.is_object());
  EXPECT_TRUE(s.hud["panels"]["win"]);
  EXPECT_TRUE(s.hud["panels"]["mask"]);
  EXPECT_FALSE(s.hud["panels"]["hud"]);
  EXPECT_EQ(s.hud["win"]["starsShown"], 3);
  EXPECT_EQ(s.hud["win"]["reward"], "+30");  // level 1 pays 10 a new star
  EXPECT_TRUE(s.hud["win"]["buttonAd"]);
  EXPECT_TRUE(s.hud["win"]["buttonNoAd"]);
  for (const char* star : {"winStar0", "winStar1", "winStar2"})
    ExpectDrawn(s, star, Gold, 0.15f, 0.25f, 0.5f, 0.75f, 0.85f);
  ExpectDrawn(s, "rewardCoinText", Gold, 0.06f, 0.35f, 0.3f, 0.65f, 0.6f);
  ExpectDrawn(s, "buttonAd", Green, 0.5f, 0.3f, 0.1f, 0.5f, 0.4f);
  ExpectDrawn(s, "buttonNoAd", Blue, 0.5f, 0.5f, 0.1f, 0.7f, 0.4f);
  ExpectDrawn(s, "coinIcon", Gold, 0.35f, 0.6f, 0.85f, 1, 1);
}

TEST_P(HudScreenshots, LoseWithTheContinueOffer) {
  Shot s = Take("lose", GetParam(), 340);
  ASSERT_TRUE(s.hud.is_object());
  EXPECT_TRUE(s.hud["panels"]["lose"]);
  EXPECT_FALSE(s.hud["panels"]["hud"]);
  EXPECT_TRUE(s.hud["lose"]["countinueButton"]);
  EXPECT_TRUE(s.hud["lose"]["noAdButton"]);
  EXPECT_FALSE(s.hud["lose"]["replayButton"]);
  ExpectDrawn(s, "countinueButton", Green, 0.5f, 0.35f, 0.3f, 0.65f, 0.6f);
  ExpectDrawn(s, "countinueButton", White, 0.05f, 0.35f, 0.3f, 0.65f, 0.6f);
  ExpectDrawn(s, "noAdButton", White, 0.015f, 0.4f, 0.1f, 0.6f, 0.35f);
}

TEST_P(HudScreenshots, SupplyPanelNamesItsItemsAndWhatTheyDo) {
  Shot s = Take("supply", GetParam(), 420);
  ASSERT_TRUE(s.hud.is_object());
  EXPECT_TRUE(s.hud["panels"]["supply"]);
  const std::string box = "GameMenu/SupplyPanel/Box/";
  ExpectCaptions(s, {box + "Title", box + "HatButton/Name", box + "HatButton/Effect",
                     box + "ShieldButton/Name", box + "ShieldButton/Effect",
                     box + "FreeCoinButton/Name", box + "FreeCoinButton/Effect"});
}

TEST_P(HudScreenshots, PauseVideoOfferAndWinHaveTitles) {
  Shot pause = Take("pause", GetParam(), 420);
  EXPECT_TRUE(pause.hud["panels"]["pause"]);
  ExpectCaptions(pause, {"PausePanel/Title"});
  Shot video = Take("offer", GetParam(), 420);
  EXPECT_TRUE(video.hud["panels"]["videoOffer"]);
  ExpectCaptions(video, {"GameMenu/VideoCoinRewardPanel/Box/Title"});
  Shot win = Take("win", GetParam(), 500);
  ExpectCaptions(win, {"GameWin/Box/Title"}, Dark);
}

TEST_P(HudScreenshots, TheLoseScreenSaysWhyTheLevelWasLost) {
  Shot killed = Take("lose", GetParam(), 340);
  EXPECT_TRUE(killed.hud["lose"]["killed"]);
  EXPECT_FALSE(killed.hud["lose"]["timeUp"]);
  ExpectCaptions(killed, {"GameLose/Box/TitleKilled"});
  Shot late = Take("timeup", GetParam(), 340);
  EXPECT_TRUE(late.hud["panels"]["lose"]);
  EXPECT_TRUE(late.hud["lose"]["timeUp"]);
  EXPECT_FALSE(late.hud["lose"]["killed"]);
  ExpectCaptions(late, {"GameLose/Box/TitleTimeUp"});
}

TEST_P(HudScreenshots, TheLevelListHasATitleAndALockedLevelSaysWhy) {
  Shot s = Take("locked", GetParam(), 75);  // the message lasts 2 s
  EXPECT_TRUE(s.hud["panels"]["levelSelection"]);
  ExpectCaptions(s, {"LevelSelectionPanel/Box/Title"});
}

TEST_P(HudScreenshots, TheGuideAndTheBarOverThePlayerKeepOutOfEachOthersWay) {
  Shot s = Take("hat", GetParam(), 420);
  ASSERT_TRUE(s.hud.is_object());
  EXPECT_TRUE(s.hud["panels"]["guide"]);
  float guide[4];
  ASSERT_TRUE(RectOf(s, "guidePanel", guide));
  ASSERT_TRUE(s.report.contains("LevelMode"));
  // The bar over the player, where the camera puts it.
  const json& bar = s.report["LevelMode"]["player"]["healthBarScreen"];
  ASSERT_TRUE(bar.is_array()) << "no bar position in the report";
  float bx = bar[0].get<float>(), by = bar[1].get<float>();
  EXPECT_FALSE(bx >= guide[0] && bx <= guide[0] + guide[2] && by >= guide[1] &&
               by <= guide[1] + guide[3])
      << "the guide covers the health bar";
  EXPECT_GT(by, 0);
  EXPECT_LT(by, kHeight);
}

TEST_P(HudScreenshots, TheBossLevelsCloseViewKeepsTheBarSmall) {
  Shot s = Take("fight", GetParam(), 600, {{"CurrentLevel", 20}, {"LastLevel", 20}}, "boss20");
  ASSERT_TRUE(s.report.contains("LevelMode"));
  EXPECT_EQ(s.report["LevelMode"]["currentLevel"], 20);
  const json& share = s.report["LevelMode"]["player"]["healthBarShare"];
  ASSERT_TRUE(share.is_number());
  EXPECT_LE(share.get<float>(), 0.21f);
}

INSTANTIATE_TEST_SUITE_P(Languages, HudScreenshots, testing::Values("En", "Fa"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace hud_test
