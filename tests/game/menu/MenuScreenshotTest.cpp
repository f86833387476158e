// Headless screenshots of the front screens, taken by the game itself: `ironpost --headless
// --scene MainMenu --frames N --screenshot FILE` with a copy of the scene that carries the
// MenuScreenFixture, and the loading screen caught mid-load. The run's report says where the
// layout put each control and picture; the picture must show it there (its colours inside its
// rectangle). MENU_SHOTS_DIR keeps the pictures and reports for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/ImageIO.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScreenChecks.h"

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
using testing_support::Red;
using testing_support::White;

struct Shot {
  engine::Image image;
  json menu;
  fs::path run;  // the run's files
};

class MenuScreenshots : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    bin_ = testing_support::GameBinary();
    if (bin_.empty()) GTEST_SKIP() << "the game executable is not built (set IRONPOST_BIN)";
    dir_ = fs::temp_directory_path() / ("ironpost-menu-shots-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string language() const { return GetParam(); }

  // Runs the game to one screen of `scene` and reads back its picture and report.
  Shot Take(const std::string& name, const std::string& scene, const std::string& screen,
            int frames, const std::map<std::string, int>& settings = {}) {
    std::string label = name + "-" + language();
    fs::path run = dir_ / label, assets = run / "assets", data = run / "data";
    fs::create_directories(data);
    fs::copy(testing_support::AssetsDir(), assets, fs::copy_options::recursive);
    if (!screen.empty()) {
      json doc = json::parse(std::ifstream(assets / "scenes" / (scene + ".json")));
      doc["objects"].push_back({{"id", 999999},
                                {"name", "MenuScreenFixture"},
                                {"components", json::array({{{"type", "MenuScreenFixture"},
                                                             {"fields", {{"screen", screen}}}}})}});
      std::ofstream(assets / "scenes" / (scene + ".json")) << doc.dump();
    }
    // The player's language and progress, in the store the run opens.
    std::ostringstream seed;
    seed << "import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
            "db.execute('CREATE TABLE settings(key TEXT PRIMARY KEY, value)'); "
            "db.execute(\"insert into settings values('_language', '"
         << language() << "')\"); ";
    for (auto& [k, v] : settings)
      seed << "db.execute(\"insert into settings values('" << k << "', " << v << ")\"); ";
    seed << "db.commit()";
    std::string py =
        "python3 -c \"" + Escape(seed.str()) + "\" '" + (data / "settings.sqlite3").string() + "'";
    EXPECT_EQ(std::system(py.c_str()), 0) << py;
    fs::path png = run / "shot.png", report = run / "report.json";
    std::ostringstream cmd;
    cmd << "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" << run / "config"
        << " IRONPOST_ADS_LATENCY=0 '" << bin_ << "' --headless --scene " << scene
        << " --seed 7 --frames " << frames << " --width " << kWidth << " --height " << kHeight
        << " --assets " << assets << " --data-dir " << data << " --screenshot " << png
        << " --report " << report << " --log " << run / "log.txt"
        << " > " << run / "out.txt"
        << " 2>&1";
    Shot s;
    s.run = run;
    EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
    EXPECT_TRUE(engine::LoadImageFile(png.string(), s.image)) << "no picture of " << label;
    std::ifstream in(report);
    json r = in ? json::parse(in, nullptr, false) : json();
    if (r.is_object() && r.contains("menu")) s.menu = r["menu"];
    EXPECT_TRUE(s.menu.is_object()) << "no menu section in the report of " << label;
    if (keep_) Keep(s, label);
    return s;
  }

  // A copy of the run's picture and report for a person, under MENU_SHOTS_DIR.
  static void Keep(const Shot& s, const std::string& label) {
    const char* keep = std::getenv("MENU_SHOTS_DIR");
    if (!keep) return;
    fs::create_directories(keep);
    for (const char* ext : {".png", ".json"})
      fs::copy_file(s.run / (std::string(ext) == ".png" ? "shot.png" : "report.json"),
                    fs::path(keep) / (label + ext), fs::copy_options::overwrite_existing);
  }

  static std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
      out += c;
    }
    return out;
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

  std::string bin_;
  fs::path dir_;
  bool keep_ = true;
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
  keep_ = false;
  for (int frames = 12; frames <= 16 && !mid.menu.contains("loader"); ++frames) {
    Shot s = Take("loading" + std::to_string(frames), "Loading", "", frames);
    if (!s.menu.contains("loader")) continue;
    float fill = s.menu["loader"]["fill"].get<float>();
    if (fill > 0 && fill < 1) mid = s;
  }
  ASSERT_TRUE(mid.menu.contains("loader")) << "the bar was never seen part way";
  Keep(mid, "loading-" + language());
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
