#include "tests/support/GameShot.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/Settings.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

namespace fs = std::filesystem;
using nlohmann::json;

std::string GameBinary() {
  if (const char* env = std::getenv("IRONPOST_BIN")) return env;
  // ctest runs the tests from the build directory.
  return fs::exists("app/ironpost") ? fs::absolute("app/ironpost").string() : "";
}

float GameShot::Coverage(const float r[4], bool (*test)(const uint8_t*)) const {
  int x0 = std::max(0, int(r[0])), y0 = std::max(0, int(r[1]));
  int x1 = std::min(image.width, int(r[0] + r[2])), y1 = std::min(image.height, int(r[1] + r[3]));
  int hit = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all)
      hit += test(&image.pixels[(size_t(y) * image.width + x) * 4]);
  return all ? float(hit) / float(all) : 0;
}

GameShot TakeGameShot(const GameShotRun& r) {
  GameShot s;
  std::string bin = GameBinary();
  if (bin.empty()) return s;
  static int n = 0;
  fs::path run = fs::temp_directory_path() /
                 ("ironpost-shot-" + std::to_string(getpid()) + "-" + std::to_string(++n));
  fs::remove_all(run);
  fs::path assets = run / "assets";
  fs::create_directories(run);
  fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
  fs::path scenePath = assets / "scenes" / (r.scene + ".json");
  json scene = json::parse(std::ifstream(scenePath));
  int id = 990000;
  for (json o : r.addObjects) {
    if (!o.contains("id")) o["id"] = ++id;
    scene["objects"].push_back(o);
  }
  std::ofstream(scenePath) << scene.dump();

  fs::path config = run / "config";
  fs::create_directories(config / "ironpost");
  if (!r.services.is_null())
    std::ofstream(config / "ironpost" / "services.json") << r.services.dump();

  fs::path data = run / "data";
  if (engine::Settings::OpenFile(data.string())) {
    for (auto& [k, v] : r.strings) engine::Settings::SetString(k, v);
    engine::Settings::Close();
  }
  engine::Settings::UseMemory();

  fs::path png = run / "shot.png", report = run / "report.json", logFile = run / "log.txt";
  std::ostringstream cmd;
  cmd << "env -u DBUS_SESSION_BUS_ADDRESS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"
      << " XDG_CONFIG_HOME=" << config << " '" << bin << "' --headless --scene " << r.scene
      << " --seed 7 --frames " << r.frames << " --width " << r.width << " --height " << r.height
      << " --assets " << assets << " --data-dir " << data << " --screenshot " << png << " --report "
      << report << " --log " << logFile;
  for (auto& a : r.args) cmd << " '" << a << "'";
  cmd << " > " << run / "out.txt"
      << " 2>&1";
  s.command = cmd.str();
  int rc = std::system(s.command.c_str());
  bool image = engine::LoadImageFile(png.string(), s.image);
  std::ifstream in(report);
  if (in) s.report = json::parse(in, nullptr, false);
  std::stringstream logText;
  logText << std::ifstream(logFile).rdbuf();
  s.log = logText.str();
  s.ok = rc == 0 && image && s.report.is_object();
  if (const char* keep = std::getenv(r.keepVariable)) {
    fs::create_directories(keep);
    std::error_code ec;
    fs::copy_file(png, fs::path(keep) / (r.name + ".png"), fs::copy_options::overwrite_existing,
                  ec);
    fs::copy_file(report, fs::path(keep) / (r.name + ".json"), fs::copy_options::overwrite_existing,
                  ec);
  }
  fs::remove_all(run);
  return s;
}

}  // namespace testing_support
