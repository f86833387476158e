// Headless screenshots of the network screens, taken by the game itself against the local
// leaderboard service on 127.0.0.1: the leaderboard filled from the service in English and in
// Farsi, and the update popup of a Cafebazaar build, optional and mandatory. The run's report
// says what each screen holds and where; the picture must show it there, and neither the run's
// log nor its report may hold a token. NET_SHOTS_DIR keeps the pictures for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Settings.h"
#include "engine/platform/DeviceId.h"
#include "engine/render/ImageIO.h"
#include "service/LeaderboardService.h"
#include "tests/netsupport/TestServers.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A kept install id: the player's name and avatar are the same in every run.
const std::string kInstallId = "3f9a2c7b5d8e41f0a6b2c9d8e7f6a5b4";

bool Gold(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 90; }
bool Green(const uint8_t* p) { return p[1] > 150 && p[0] < 110 && p[2] < 130; }
bool Grey(const uint8_t* p) {
  return p[0] > 90 && p[0] < 130 && p[1] > 100 && p[1] < 140 && p[2] > 125 && p[2] < 165;
}

std::string BinaryPath() {
  if (const char* env = std::getenv("IRONPOST_BIN")) return env;
  return fs::exists("app/ironpost") ? "app/ironpost" : "";
}

struct Shot {
  engine::Image image;
  json report;
  std::string log;
};

class NetScreenshots : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    bin_ = BinaryPath();
    if (bin_.empty()) GTEST_SKIP() << "the game executable is not built (set IRONPOST_BIN)";
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Settings::UseMemory();
  }

  void StartService(int publishedCode, const std::string& publishedName) {
    service::LeaderboardService::Options o;
    o.stateDir = state_.path();
    o.publishedVersionCode = publishedCode;
    o.publishedVersionName = publishedName;
    std::string error;
    ASSERT_TRUE(service_.Start(o, error)) << error;
    const char* names[] = {"c41d09ee", "7a2b55f1", "e90c3d12", "5b77aa04", "0d3e9f6c",
                           "a1b2c3d4", "9f8e7d6c", "44c0ffee", "b16b00b5", "d00dfeed",
                           "8badf00d", "1234abcd", "cafe0042", "f00d4711"};
    int score = 88;
    for (const char* n : names) service_.Seed(1, n, score -= 5);
  }

  // Runs the game to the screen and reads back its picture, report and log.
  Shot Take(const std::string& name, const std::string& screen, const std::string& language,
            int store, int frames) {
    fs::path run = fs::path(dir_.path()) / name;
    fs::path assets = run / "assets";
    fs::create_directories(run);
    fs::copy(testing_support::AssetsDir(), assets, fs::copy_options::recursive);
    json scene = json::parse(std::ifstream(assets / "scenes" / "LevelMode.json"));
    scene["objects"].push_back(
        {{"id", 999999},
         {"name", "HudScreenFixture"},
         {"components", json::array({{{"type", "HudScreenFixture"},
                                      {"fields", {{"screen", screen}, {"timeout", 8}}}}})}});
    std::ofstream(assets / "scenes" / "LevelMode.json") << scene.dump();
    // The store of the build.
    json lang = json::parse(std::ifstream(assets / "prefabs" / "services" / "GameMultiLang.json"));
    lang["objects"][0]["components"][0]["fields"]["currentAppStore"] = store;
    std::ofstream(assets / "prefabs" / "services" / "GameMultiLang.json") << lang.dump();

    fs::create_directories(run / "config" / "ironpost");
    std::ofstream(run / "config" / "ironpost" / "services.json") << json{
        {"net", {{"caFile", service_.caFile()}}},
        {"leaderboard", {{"baseUrl", service_.baseUrl()}, {"tokenFile", service_.tokenFile()}}},
        {"update",
         {{"cafebazaarApi", service_.baseUrl()},
          {"cafebazaarTokenFile", service_.releaseTokenFile()},
          {"bazarPage", "https://cafebazaar.example/app/"}}}}.dump();

    fs::path data = run / "data";
    EXPECT_TRUE(engine::Settings::OpenFile(data.string()));
    engine::Settings::SetString("_language", language);
    engine::Settings::SetString(engine::DeviceId::kKey, kInstallId);
    engine::Settings::Close();
    engine::Settings::UseMemory();

    fs::path png = run / "shot.png", report = run / "report.json", logFile = run / "log.txt";
    std::ostringstream cmd;
    cmd << "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" << run / "config"
        << " IRONPOST_ADS_LATENCY=0 '" << bin_ << "' --headless --scene LevelMode --seed 7"
        << " --frames " << frames << " --width " << kWidth << " --height " << kHeight
        << " --assets " << assets << " --data-dir " << data << " --screenshot " << png
        << " --report " << report << " --log " << logFile << " > " << run / "out.txt"
        << " 2>&1";
    EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
    Shot s;
    EXPECT_TRUE(engine::LoadImageFile(png.string(), s.image)) << "no picture from " << name;
    std::ifstream in(report);
    if (in) s.report = json::parse(in, nullptr, false);
    std::stringstream logText;
    logText << std::ifstream(logFile).rdbuf() << std::ifstream(run / "out.txt").rdbuf();
    s.log = logText.str();
    // Neither token in the run's log, console or report.
    std::string everything = s.log + s.report.dump();
    EXPECT_EQ(everything.find(service_.token()), std::string::npos);
    EXPECT_EQ(everything.find(service_.releaseToken()), std::string::npos);
    if (const char* keep = std::getenv("NET_SHOTS_DIR")) {
      fs::create_directories(keep);
      fs::copy_file(png, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
      fs::copy_file(report, fs::path(keep) / (name + ".json"),
                    fs::copy_options::overwrite_existing);
    }
    return s;
  }

  // Share of a rectangle (pixels, origin bottom-left) whose pixels pass the test.
  static float Coverage(const Shot& s, const json& rect, bool (*test)(const uint8_t*)) {
    if (!rect.is_array() || rect.size() != 4) return 0;
    int x0 = std::max(0, int(rect[0].get<float>())), y0 = std::max(0, int(rect[1].get<float>()));
    int x1 = std::min(s.image.width, int(rect[0].get<float>() + rect[2].get<float>()));
    int y1 = std::min(s.image.height, int(rect[1].get<float>() + rect[3].get<float>()));
    int hit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all)
        hit += test(&s.image.pixels[(size_t(y) * s.image.width + x) * 4]);
    return all ? float(hit) / float(all) : 0;
  }

  std::string bin_;
  net_test::TempDir dir_, state_;
  service::LeaderboardService service_;
};

class Leaderboards : public NetScreenshots, public testing::WithParamInterface<const char*> {};

TEST_P(Leaderboards, FilledFromTheLocalService) {
  StartService(0, "");
  Shot s = Take(std::string("leaderboard-") + GetParam(), "leaderboard", GetParam(), 0, 200);
  ASSERT_TRUE(s.report.contains("leaderboard")) << s.log;
  const json& b = s.report["leaderboard"];
  EXPECT_TRUE(b["shown"]);
  EXPECT_FALSE(b["loading"]);
  EXPECT_TRUE(b["savingFinish"]);
  // Fourteen players; this one has no star yet, so it is left out of the rows but ranked.
  ASSERT_EQ(b["rows"].size(), 14u);
  EXPECT_EQ(b["rows"][0]["name"], "c41d09ee");
  EXPECT_EQ(b["user"]["name"], kInstallId.substr(0, 8));
  EXPECT_EQ(b["user"]["rank"], "15");
  EXPECT_EQ(b["user"]["score"], "0");
  // The first row gold, the player's own line gold at the bottom.
  EXPECT_GE(Coverage(s, b["rows"][0]["rect"], Gold), 0.4f);
  EXPECT_GE(Coverage(s, b["user"]["rect"], Gold), 0.4f);
  EXPECT_EQ(s.report["update"]["state"], "idle");  // a Google Play build asks nothing
}

INSTANTIATE_TEST_SUITE_P(Languages, Leaderboards, testing::Values("En", "Fa"),
                         [](const auto& info) { return std::string(info.param); });

struct Popup {
  const char* name;
  int code;
  const char* versionName;
  const char* language;
  bool mandatory;
  friend void PrintTo(const Popup& c, std::ostream* os) { *os << c.name; }
};

class UpdatePopups : public NetScreenshots, public testing::WithParamInterface<Popup> {};

TEST_P(UpdatePopups, ShowTheButtonsTheReleaseAllows) {
  const Popup& p = GetParam();
  StartService(p.code, p.versionName);
  Shot s = Take(std::string("update-") + p.name + "-" + p.language, "update", p.language, 2, 120);
  ASSERT_TRUE(s.report.contains("update")) << s.log;
  const json& u = s.report["update"];
  EXPECT_TRUE(u["popup"]);
  EXPECT_EQ(u["force"], p.mandatory);
  EXPECT_EQ(u["laterButton"], !p.mandatory);
  EXPECT_GE(Coverage(s, u["updateButtonRect"], Green), 0.4f);
  if (p.mandatory)
    EXPECT_TRUE(u["laterButtonRect"].is_null());
  else
    EXPECT_GE(Coverage(s, u["laterButtonRect"], Grey), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Releases, UpdatePopups,
                         testing::Values(Popup{"optional", 10100, "1.1.0", "En", false},
                                         Popup{"mandatory", 20000, "2.0.1000", "Fa", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
