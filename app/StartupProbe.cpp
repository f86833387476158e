#include "app/StartupProbe.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/autoplay/MenuBot.h"
#include "engine/content/Report.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"

namespace app {

namespace {
struct Probe {
  std::chrono::steady_clock::time_point started;
  double ms = -1;
  long long frame = 0;
  bool gl = false;
};
Probe g_probe;
}  // namespace

void InstallStartupProbe(std::chrono::steady_clock::time_point started) {
  g_probe.started = started;
  engine::Engine::AddHook(engine::Engine::Phase::FrameEnd, [] {
    if (g_probe.ms >= 0) return;
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    if (!s || s->name() != "MainMenu" ||
        !autoplay::MenuBot::Reachable("MainMenuPanle/LevelModeButton"))
      return;
    // The frame counts once it is on the screen: drawn, and the GPU done with it.
    g_probe.gl = engine::Renderer::IsReady();
    if (g_probe.gl) engine::Renderer::Finish();
    g_probe.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                           g_probe.started)
                     .count();
    g_probe.frame = engine::Time::frameCount;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Start-up: the main menu answers taps after %.1f ms (frame %lld, %s)", g_probe.ms,
                  g_probe.frame, g_probe.gl ? "drawn with GL" : "no GL");
    engine::Log::Info(line);
    engine::Application::Quit();
  });
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    report["startup"] = {{"interactive", g_probe.ms >= 0},
                         {"ms", g_probe.ms},
                         {"frame", g_probe.frame},
                         {"gl", g_probe.gl}};
  });
}

}  // namespace app
