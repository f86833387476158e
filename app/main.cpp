#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/StartupProbe.h"
#include "app/autoplay/Autoplay.h"
#include "engine/boot/Boot.h"
#include "engine/content/Report.h"
#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/DriverPreload.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// --assets, then $IRONPOST_ASSETS, then assets/ beside the executable, then the source tree.
std::string FindAssets(const app::Options& o, const char* argv0) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  if (const char* env = std::getenv("IRONPOST_ASSETS")) return env;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  fs::path beside = exe.parent_path() / "assets";
  if (fs::is_directory(beside / "scenes", ec)) return beside.string();
  return IRONPOST_ASSETS_DIR;
}

// Every way out of main, early or not, tears down here and in this order: the scene objects
// (audio sources among them) go while the systems they use still stand, before the exit
// handlers destroy those systems' statics.
struct Teardown {
  Teardown() = default;
  Teardown(const Teardown&) = delete;
  Teardown& operator=(const Teardown&) = delete;
  ~Teardown() {
    Engine::Reset();
    Settings::Close();
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto started = std::chrono::steady_clock::now();
  app::StartupProbe::Begin();
  app::Options o;
  if (auto code = app::ParseOptions(argc, argv, o)) return *code;
  if (LogLevel level; Log::ParseLevel(o.logLevel, level)) Log::SetThreshold(level);
  // The GL driver loads while the settings and the entry scene are made.
  if (!o.headless || !o.screenshotFile.empty() || o.gl) gl::PreloadDriverAsync();

  if (!o.logFile.empty() && !Log::OpenFile(o.logFile))
    Log::Warning("Cannot open log file " + o.logFile);

  std::string dataDir = o.dataDir.empty() ? Settings::DefaultDirectory() : o.dataDir;
  // A store that cannot be written is still read and played on; OpenFile says so in one line.
  Settings::OpenFile(dataDir);
  Teardown teardown;

  uint64_t seed =
      o.seed ? *o.seed
             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);

  BootOptions boot;
  boot.assetsDir = FindAssets(o, argv[0]);
  boot.headless = o.headless;
  Boot(boot);
  app::InstallGame(o);
  if (!app::autoplay::Start(o)) return 2;
  if (o.untilInteractive) app::InstallStartupProbe(started);

  if (SceneManager::BuildIndexOf(o.scene) < 0) {
    std::string names;
    for (const std::string& n : SceneManager::BuildList()) names += (names.empty() ? "" : ", ") + n;
    Log::Error("Cannot start: no scene '" + o.scene + "' in the build (" + names + ")");
    return 2;
  }
  if (!SceneManager::LoadSceneNow(o.scene)) {
    Log::Error("Cannot start: scene '" + o.scene + "' could not be loaded");
    return 2;
  }

  long long frames = o.headless ? app::RunHeadless(o) : app::RunWindowed(o);

  Engine::SendApplicationQuit();
  if (!o.reportFile.empty()) {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    report["scene"] = SceneManager::GetActiveScene()->name();
    report["frames"] = frames;
    report["seed"] = seed;
    report["gameTime"] = Time::time;
    Report::Build(report);
    if (!Report::WriteFile(o.reportFile, report)) return 3;
  }
  return app::autoplay::ExitCode();
}
