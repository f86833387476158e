// Headless screenshots of the front screens, taken by the game itself: `ironpost --headless
// --scene MainMenu --frames N --screenshot FILE` with a copy of the scene that carries the
// MenuScreenFixture, and the loading screen caught mid-load. The run's report says where the
// layout put each control and picture; the picture must show it there (its colours inside its
// rectangle). MENU_SHOTS_DIR keeps the pictures and reports for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/support/GameShot.h"
#include "tests/support/ScreenChecks.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::Blue;
using testing_support::Dark;
using testing_support::Gold;
using testing_support::Green;
using testing_support::Pixel;
using testing_support::Red;
using testing_support::White;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Shot {
  engine::Image image;
  json menu;
};

class MenuScreenshots : public testing_support::GameShotTest,
                        public testing::WithParamInterface<const char*> {
 protected:
  std::string language() const { return GetParam(); }

  // Runs the game to one screen of `scene` (the fixture opens it; "" for the scene as it comes)
  // and reads back its picture and the report's menu section. keep: copy it for a person.
  Shot Take(const std::string& name, const std::string& scene, const std::string& screen,
            int frames, const std::map<std::string, int>& settings = {}, bool keep = true) {
    testing_support::GameShotRun run;
    run.scene = scene;
    if (!screen.empty())
      run.fixture = {{"type", "MenuScreenFixture"}, {"fields", {{"screen", screen}}}};
    run.language = language();
    run.settings = settings;
    run.frames = frames;
    run.width = kWidth;
    run.height = kHeight;
    run.keepDirVariable = keep ? "MENU_SHOTS_DIR" : "";
    std::string label = name + "-" + language();
    testing_support::GameShot g = testing_support::TakeGameShot(dir_, label, run);
    EXPECT_EQ(g.exitCode, 0) << g.command;
    EXPECT_FALSE(g.image.Empty()) << "no picture of " << label;
    Shot s{std::move(g.image), json()};
    if (g.report.is_object() && g.report.contains("menu")) s.menu = g.report["menu"];
    EXPECT_TRUE(s.menu.is_object()) << "no menu section in the report of " << label;
    return s;
  }
  // A copy of a run taken without keeping, under MENU_SHOTS_DIR, named for a person.
  void Keep(const std::string& run, const std::string& label) {
    const char* keep = std::getenv("MENU_SHOTS_DIR");
    if (!keep) return;
    fs::create_directories(keep);
    fs::copy_file(dir_ / run / "shot.png", fs::path(keep) / (label + ".png"),
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir_ / run / "report.json", fs::path(keep) / (label + ".json"),
                  fs::copy_options::overwrite_existing);
  }

  static bool RectIn(const json& j, float r[4]) {
    if (!j.is_array() || j.size() != 4) return false;
    for (int i = 0; i < 4; ++i) r[i] = j[i].get<float>();
    return true;
  }
  static float Coverage(const Shot& s, const float r[4], Pixel test) {
    return testing_support::Coverage(s.image, r, test);
  }
  // A control of the report's elements is drawn with the colour over `share` of its rectangle.
  static void ExpectControl(const Shot& s, const std::string& path, Pixel test, float share) {
    float r[4];
    ASSERT_TRUE(s.menu["elements"].contains(path)) << path << " is not on screen";
    ASSERT_TRUE(RectIn(s.menu["elements"][path]["rect"], r));
    EXPECT_GE(Coverage(s, r, test), share) << path << " is not drawn where the layout puts it";
  }
  static void ExpectPicture(const Shot& s, const std::string& name, Pixel test, float share) {
    float r[4];
    ASSERT_TRUE(s.menu.contains("pictures") && s.menu["pictures"].contains(name)) << name;
    ASSERT_TRUE(RectIn(s.menu["pictures"][name], r));
    EXPECT_GE(Coverage(s, r, test), share) << name << " is not drawn where the layout puts it";
  }
  static bool ShowsText(const Shot& s, const std::string& text) {
    for (const auto& t : s.menu["texts"])
      if (t["text"] == text) return true;
    return false;
  }
};

TEST_P(MenuScreenshots, MainMenu) {
  Shot s = Take("main", "MainMenu", "main", 60);
  ASSERT_TRUE(s.menu.is_object());
  EXPECT_EQ(s.menu["language"], language());
  EXPECT_TRUE(s.menu["panels"]["mainMenu"]);
  EXPECT_EQ(s.menu["panels"]["titleEnglish"], language() == "En");
  ExpectControl(s, "MainMenuPanle/LevelModeButton", Green, 0.4f);
  ExpectControl(s, "MainMenuPanle/HunterModeButton", Red, 0.4f);
  ExpectControl(s, "MainMenuPanle/IslandModeButton", Blue, 0.4f);
  ExpectControl(s, "MainMenuPanle/RateButton", Gold, 0.06f);
  ExpectControl(s, "MainMenuPanle/SettingButton", Dark, 0.4f);
  ExpectPicture(s, "title", White, 0.04f);
  EXPECT_TRUE(s.menu["hunterLock"]);
  EXPECT_EQ(s.menu["medalText"], "0/40");
}

TEST_P(MenuScreenshots, LockedSurvivalShowsItsPercentage) {
  Shot s = Take("locked", "MainMenu", "hunterLocked", 60, {{"LastLevel", 20}});
  ASSERT_TRUE(s.menu.is_object());
  EXPECT_TRUE(s.menu["panels"]["hunterPopup"]);
  EXPECT_FALSE(s.menu["panels"]["menuCanvas"]) << "the menu's canvas is off under the popup";
  EXPECT_EQ(s.menu["hunterProgress"], 95);
  EXPECT_TRUE(ShowsText(s, "95%"));
  ExpectPicture(s, "hunterProgressFill", Gold, 0.85f);
  ExpectControl(s, "PupUpHunterMode/Safe/Box/CloseButton", White, 0.05f);
}

TEST_P(MenuScreenshots, SettingsPanel) {
  Shot s = Take("settings", "MainMenu", "settings", 60);
  ASSERT_TRUE(s.menu.is_object());
  EXPECT_TRUE(s.menu["panels"]["settings"]);
  ExpectControl(s, "SettingPanel/Safe/Box/MusicRow/MusicToggle", Green, 0.35f);
  ExpectControl(s, "SettingPanel/Safe/Box/SoundRow/SoundToggle", Green, 0.35f);
  ExpectControl(s, "SettingPanel/Safe/Box/LanguageRow/LanguageEn", Blue, 0.4f);
  ExpectPicture(s, "settingsBox", Dark, 0.4f);
  EXPECT_TRUE(ShowsText(s, "1.00\u00D7"));
}

TEST_P(MenuScreenshots, MoreGamesPopup) {
  Shot s = Take("moregames", "MainMenu", "moreGames", 60);
  ASSERT_TRUE(s.menu.is_object());
  EXPECT_TRUE(s.menu["panels"]["moreGames"]);
  EXPECT_GE(s.menu["moreGames"].get<int>(), 3);
  ExpectPicture(s, "moreGamePanel", Dark, 0.3f);
  // Each entry's name, drawn on the strip.
  int entries = 0;
  for (const auto& t : s.menu["texts"])
    if (t["path"].get<std::string>().find("MoreGameItem/Name") != std::string::npos) {
      float r[4];
      ASSERT_TRUE(RectIn(t["rect"], r));
      entries += Coverage(s, r, White) > 0.01f;
    }
  EXPECT_GE(entries, 3);
}

TEST_P(MenuScreenshots, LoadingScreenMidProgress) {
  // The load starts 0.2 s (12 frames) in and builds over a few frames: catch it part way.
  Shot mid;
  std::string caught;
  for (int frames = 12; frames <= 16 && caught.empty(); ++frames) {
    std::string name = "loading" + std::to_string(frames);
    Shot s = Take(name, "Loading", "", frames, {}, false);
    if (!s.menu.contains("loader")) continue;
    float fill = s.menu["loader"]["fill"].get<float>();
    if (fill > 0 && fill < 1) {
      mid = std::move(s);
      caught = name + "-" + language();
    }
  }
  ASSERT_FALSE(caught.empty()) << "the bar was never seen part way";
  Keep(caught, "loading-" + language());
  float fill = mid.menu["loader"]["fill"].get<float>();
  float r[4];
  ASSERT_TRUE(RectIn(mid.menu["loader"]["barRect"], r));
  // The gold reaches as far as the fill and no further.
  float filled[4] = {r[0], r[1], r[2] * fill - 2, r[3]};
  float rest[4] = {r[0] + r[2] * fill + 2, r[1], r[2] * (1 - fill) - 2, r[3]};
  EXPECT_GE(Coverage(mid, filled, Gold), 0.8f);
  EXPECT_LE(Coverage(mid, rest, Gold), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuScreenshots, testing::Values("En", "Fa"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
