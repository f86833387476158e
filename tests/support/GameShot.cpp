/*
 * Runs the game executable once per shot and collects what it leaves behind. A run gets its own
 * directory with a copy of the assets, an optional services config and a settings store, and the
 * command line points the game at them. Picture, report and log are read back after the process
 * ends, and the first two are copied out on request before the test's directory is removed.
 */
#include "tests/support/GameShot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/content/Settings.h"
#include "engine/render/ImageIO.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

namespace fs = std::filesystem;
using nlohmann::json;

float Coverage(const engine::Image& image, const float r[4], Pixel test) {
  // The rectangle is clipped to the image: an x of -10 with a width of 30 leaves columns 0 to 19.
  // If nothing is left, the coverage is 0.
  int x0 = std::max(0, int(r[0])), y0 = std::max(0, int(r[1]));
  int x1 = std::min(image.width, int(r[0] + r[2])), y1 = std::min(image.height, int(r[1] + r[3]));
  int hit = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all)
      hit += test(&image.pixels[(size_t(y) * image.width + x) * 4]);
  return all ? float(hit) / float(all) : 0;
}

std::string GameBinary() {
  if (const char* env = std::getenv("IRONPOST_BIN")) return env;
  // ctest runs the tests from the build directory.
  return fs::exists("app/ironpost") ? "app/ironpost" : "";
}

GameShot TakeGameShot(const fs::path& dir, const std::string& name, const GameShotRun& run) {
  GameShot s;
  fs::path where = dir / name;
  fs::path assets = where / "assets";
  fs::create_directories(where);
  // Works on a copy so that the scene edits below do not reach the source tree. Without an
  // overwrite option an existing file makes the copy throw, so each shot in a directory needs a
  // name of its own.
  fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
  fs::path scenePath = assets / "scenes" / (run.scene + ".json");
  if (!run.fixture.is_null() || !run.moreFixtures.empty()) {
    json scene = json::parse(std::ifstream(scenePath));
    if (!run.fixture.is_null())
      scene["objects"].push_back(
          {{"id", 999999}, {"name", "ScreenFixture"}, {"components", json::array({run.fixture})}});
    // These ids run from 999901 up, below the 999999 of the single fixture, so 98 objects fit
    // before the two meet.
    int id = 999900;
    for (const json& f : run.moreFixtures)
      scene["objects"].push_back({{"id", ++id},
                                  {"name", f.value("type", "ScreenFixture")},
                                  {"components", json::array({f})}});
    std::ofstream(scenePath) << scene.dump();
  }
  if (!run.services.is_null()) {
    fs::create_directories(where / "config" / "ironpost");
    std::ofstream(where / "config" / "ironpost" / "services.json") << run.services.dump();
  }

  // The language as the player chose it, in the store the run opens.
  fs::path data = where / "data";
  if (!run.language.empty() || !run.settings.empty()) {
    engine::Settings::OpenFile(data.string());
    if (!run.language.empty()) engine::Settings::SetString("_language", run.language);
    for (const auto& [key, value] : run.settings) engine::Settings::SetInt(key, value);
    // Closed before the game starts, so that the child process opens a finished store; this
    // process then goes back to memory.
    engine::Settings::Close();
    engine::Settings::UseMemory();
  }

  fs::path png = where / "shot.png", report = where / "report.json", logFile = where / "log.txt";
  std::ostringstream cmd;
  // Streaming a path writes it in double quotes, so the paths need no quoting by hand for the
  // shell.
  cmd << "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" << where / "config"
      << " IRONPOST_ADS_LATENCY=0 '" << GameBinary() << "' --headless --scene " << run.scene
      << " --seed 7 --frames " << run.frames << " --width " << run.width << " --height "
      << run.height << " --assets " << assets << " --data-dir " << data << " --screenshot " << png
      << " --report " << report << " --log " << logFile;
  for (const std::string& a : run.args) cmd << " '" << a << "'";
  cmd << " > " << where / "out.txt"
      << " 2>&1";
  s.command = cmd.str();
  s.exitCode = std::system(s.command.c_str());
  engine::LoadImageFile(png.string(), s.image);
  std::ifstream in(report);
  // A missing report leaves the field null, while malformed text gives a discarded value instead
  // of an exception.
  if (in) s.report = json::parse(in, nullptr, false);
  std::stringstream log;
  log << std::ifstream(logFile).rdbuf();
  s.log = log.str();
  if (const char* keep = std::getenv(run.keepDirVariable.c_str())) {
    fs::create_directories(keep);
    if (fs::exists(png))
      fs::copy_file(png, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
    if (fs::exists(report))
      fs::copy_file(report, fs::path(keep) / (name + ".json"),
                    fs::copy_options::overwrite_existing);
  }
  return s;
}

void GameShotTest::SetUp() {
  EngineTest::SetUp();
  // Skipping returns from here with dir_ still empty, which is why TearDown tests it before
  // removing anything.
  if (GameBinary().empty()) GTEST_SKIP() << "the game executable is not built (set IRONPOST_BIN)";
  dir_ = fs::temp_directory_path() / ("ironpost-shots-" + std::to_string(getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void GameShotTest::TearDown() {
  EngineTest::TearDown();
  engine::Settings::UseMemory();
  if (!dir_.empty()) fs::remove_all(dir_);
}

}  // namespace testing_support
