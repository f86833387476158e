/*
 * Times start-up with two separate probes. The run loops call FrameDone after each frame, and it
 * notes in one static State the first drawn frame and the first frame with a pressable button,
 * both counted from Begin. InstallStartupProbe keeps its own start time and result in g_probe,
 * watches one main menu button from a frame-end hook and then asks the application to quit. Both
 * add to the report's "startup" section under different keys, so neither overwrites the other.
 */
#include "app/StartupProbe.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay/MenuBot.h"
#include "engine/content/Report.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/menu/OpenScene.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A time of -1 means "not reached yet". It lets FrameDone record each moment once, and it is what
// the report shows if the moment never came. Making a new State also restarts the clock, through
// the initializer of begin.
struct State {
  Clock::time_point begin = Clock::now();
  long long frames = 0;
  double firstFrameMs = -1;
  double interactiveMs = -1;
  long long interactiveFrame = -1;
  int report = 0;
};
State& S() {
  static State s;
  return s;
}

// An object counts as under itself. A null o, as from a raycast that hit nothing, gives false.
bool IsUnder(engine::Object* o, engine::Object* ancestor) {
  for (; o; o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
    if (o == ancestor) return true;
  return false;
}

// The highest canvas order an opening transition covers while its root is up (INT_MIN: none).
int TransitionCover() {
  int cover = std::numeric_limits<int>::min();
  for (engine::Component* c : engine::Engine::AllComponents()) {
    auto* open = dynamic_cast<game::OpenScene*>(c);
    if (!open || !open->root || !open->root->activeInHierarchy()) continue;
    auto* canvas = open->root->GetComponentInParent<engine::ui::Canvas>();
    // A transition without a canvas gets the highest possible order, so no button counts as above
    // it.
    cover = std::max(cover, canvas ? canvas->sortingOrder : std::numeric_limits<int>::max());
  }
  return cover;
}

// A button drawn above any transition, that a press at its centre would reach.
bool ButtonReachable() {
  int cover = TransitionCover();
  for (engine::Component* c : engine::Engine::AllComponents()) {
    auto* button = dynamic_cast<engine::ui::Selectable*>(c);
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) continue;
    auto* rect = engine::ui::RectTransform::Of(button->gameObject());
    if (!rect) continue;
    engine::ui::Canvas* canvas = rect->rootCanvas();
    // With a cover of 10, a button on order 10 is passed over and one on order 11 is looked at
    // further. Without a transition the order does not matter.
    if (cover != std::numeric_limits<int>::min() && (!canvas || canvas->sortingOrder <= cover))
      continue;
    engine::ui::Rect r = rect->screenRect();
    if (r.width <= 0 || r.height <= 0) continue;
    engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // The hit may be a child of the button, such as its label, so the parents are searched as
    // well. Anything else in front at the centre makes the button unreachable.
    if (IsUnder(engine::ui::EventSystem::RaycastTop(centre), button->gameObject())) return true;
  }
  return false;
}

bool MenuAnswers() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  const auto& build = engine::SceneManager::BuildList();
  if (!scene || engine::SceneManager::IsLoading()) return false;
  // The first scene of the build list is the entry scene, whose buttons do not count as a menu.
  // With an empty list this test is skipped.
  if (!build.empty() && scene->name() == build.front()) return false;
  return ButtonReachable();
}

// Adding 0.5 before the cast rounds to the nearest: 12.6 becomes 13, where the cast alone would
// give 12.
std::string Ms(double ms) { return std::to_string(static_cast<long long>(ms + 0.5)) + " ms"; }

}  // namespace

void StartupProbe::Begin() {
  State& s = S();
  s = State{};
  // The lambda looks the state up when the report is made, so it sees the final values and not
  // those of this moment.
  s.report = engine::Report::AddContributor([](nlohmann::ordered_json& out) {
    const State& st = S();
    auto& j = out["startup"];
    j["firstFrameMs"] = st.firstFrameMs;
    j["interactiveMs"] = st.interactiveMs;
    j["interactiveFrame"] = st.interactiveFrame;
  });
}

double StartupProbe::SinceBegin() {
  return std::chrono::duration<double, std::milli>(Clock::now() - S().begin).count();
}

void StartupProbe::FrameDone(bool drawn) {
  State& s = S();
  // Counted before the checks, so the first frame is number 1.
  ++s.frames;
  // The headless loop passes false, which leaves firstFrameMs at -1 in its report.
  if (drawn && s.firstFrameMs < 0) {
    s.firstFrameMs = SinceBegin();
    engine::Log::Info("Start-up: first frame drawn at " + Ms(s.firstFrameMs));
  }
  // The time is tested first because MenuAnswers goes through all components; once the menu has
  // answered, that search is no longer made.
  if (s.interactiveMs < 0 && MenuAnswers()) {
    s.interactiveMs = SinceBegin();
    s.interactiveFrame = s.frames;
    engine::Log::Info("Start-up: menu answers at " + Ms(s.interactiveMs) + " (frame " +
                      std::to_string(s.frames) + ")");
  }
}

namespace {
// --until-interactive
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
    // The hook stays installed after the result is in, so this keeps later frames from measuring
    // and quitting again.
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
  // Written even if the menu never answered: interactive is then false, ms -1 and frame 0.
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    auto& s = report["startup"];
    s["interactive"] = g_probe.ms >= 0;
    s["ms"] = g_probe.ms;
    s["frame"] = g_probe.frame;
    s["gl"] = g_probe.gl;
  });
}

}  // namespace app
