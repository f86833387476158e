// Headless screenshots of the survival screens, taken by the game itself: `ironpost --headless
// --scene SurvivalMode --screenshot FILE` on a copy of the scene that carries the
// SurvivalScreenFixture, which takes the run to the screen and ends the run there. The scope by
// day and by night, the slow-motion bullet camera and the game-over panel are checked against
// the run's report (where the layout put each element, where the zombies stand); the first
// visit's guide in Farsi too. SURVIVAL_SHOTS_DIR keeps the pictures and reports for a person to
// look at (tests/app/survival_screenshots.sh).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Settings.h"
#include "engine/render/ImageIO.h"
#include "tests/support/EngineFixture.h"

namespace survival_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::string BinaryPath() {
  if (const char* env = std::getenv("IRONPOST_BIN")) return env;
  return fs::exists("app/ironpost") ? "app/ironpost" : "";
}

struct Shot {
  engine::Image image;
  json screen;  // the fixture's report section
};

float Luma(const uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

class SurvivalScreenshotTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    bin_ = BinaryPath();
    if (bin_.empty()) GTEST_SKIP() << "the game executable is not built (set IRONPOST_BIN)";
    dir_ = fs::temp_directory_path() / ("ironpost-survival-shots-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Settings::UseMemory();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  Shot Take(const std::string& screen, const std::string& language, bool seenGuide = true) {
    std::string name = screen + "-" + language;
    fs::path run = dir_ / name;
    fs::path assets = run / "assets";
    fs::create_directories(run);
    fs::copy(testing_support::AssetsDir(), assets, fs::copy_options::recursive);
    json scene = json::parse(std::ifstream(assets / "scenes" / "SurvivalMode.json"));
    scene["objects"].push_back({{"id", 999999},
                                {"name", "SurvivalScreenFixture"},
                                {"components", json::array({{{"type", "SurvivalScreenFixture"},
                                                             {"fields", {{"screen", screen}}}}})}});
    std::ofstream(assets / "scenes" / "SurvivalMode.json") << scene.dump();

    fs::path data = run / "data";
    EXPECT_TRUE(engine::Settings::OpenFile(data.string()));
    engine::Settings::SetString("_language", language);
    if (seenGuide) engine::Settings::SetString("GameData", R"({"firstTimeHunterMode":false})");
    engine::Settings::Close();
    engine::Settings::UseMemory();

    fs::path png = run / "shot.png", report = run / "report.json", logFile = run / "log.txt";
    std::ostringstream cmd;
    cmd << "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" << run / "config"
        << " IRONPOST_ADS_LATENCY=0 '" << bin_ << "' --headless --scene SurvivalMode --seed 7"
        << " --frames 20000 --width " << kWidth << " --height " << kHeight << " --assets " << assets
        << " --data-dir " << data << " --screenshot " << png << " --report " << report << " --log "
        << logFile << " > " << run / "out.txt"
        << " 2>&1";
    int rc = std::system(cmd.str().c_str());
    Shot s;
    EXPECT_EQ(rc, 0) << cmd.str();
    EXPECT_TRUE(engine::LoadImageFile(png.string(), s.image)) << "no picture from " << name;
    std::ifstream in(report);
    json r = in ? json::parse(in, nullptr, false) : json();
    if (r.is_object() && r.contains("survivalScreen")) s.screen = r["survivalScreen"];
    EXPECT_TRUE(s.screen.is_object()) << "no survivalScreen section in the report of " << name;
    std::ifstream logIn(logFile);
    std::stringstream logText;
    logText << logIn.rdbuf();
    EXPECT_EQ(logText.str().find("never came"), std::string::npos) << name << ": " << logText.str();
    if (const char* keep = std::getenv("SURVIVAL_SHOTS_DIR")) {
      fs::create_directories(keep);
      fs::copy_file(png, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
      fs::copy_file(report, fs::path(keep) / (name + ".json"),
                    fs::copy_options::overwrite_existing);
    }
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
  template <class F>
  static float Coverage(const Shot& s, const std::string& element, F test) {
    float r[4];
    if (!RectOf(s, element, r)) return 0;
    return Mean(s, r[0], r[1], r[0] + r[2], r[1] + r[3],
                [&](const uint8_t* p) { return test(p) ? 1.0f : 0.0f; });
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

  std::string bin_;
  fs::path dir_;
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
    auto green = [](const uint8_t* p) { return p[1] > 140 && p[0] < 110 && p[2] < 130; };
    EXPECT_GT(Coverage(s, "continueButton", green), 0.5f);
    auto blueOrGrey = [](const uint8_t* p) { return p[2] > 120 && p[2] >= p[0]; };
    EXPECT_GT(Coverage(s, "buttonRoot", blueOrGrey), 0.2f);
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
