#pragma once
// The shipped campaign scene for benchmarks: the game booted as the app boots it (in-memory
// settings, quiet log), a level loaded the way the start menu loads it, and a way into its first
// fight (the start tapped, the run to the first cover, the supply panel closed, a finger held
// down to stand and fire).
#include <cstdlib>
#include <string>

#include "engine/boot/Boot.h"
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/save/SaveLoadSystem.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void BootGame() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  engine::Log::SetConsole(false);
  engine::Settings::UseMemory();
  engine::BootOptions o;
  o.assetsDir = IRONPOST_ASSETS_DIR;
  o.headless = true;
  engine::Boot(o);
  game::RegisterGameTypes();
  engine::Random::Seed(1);
  game::SaveLoadSystem::CreateInstance();
}

inline void RunFrames(int n) {
  for (int i = 0; i < n; ++i) engine::Engine::Frame(kFrame);
}

inline game::GameManager* Manager() { return game::GameManager::Instance.get(); }

// Loads "LevelMode" playing `level` and runs its first frame (where the level is built); true
// once the level controller has started with a level.
inline bool LoadLevel(int level) {
  engine::Settings::SetInt("CurrentLevel", level);
  engine::Settings::SetInt("LastLevel", level);
  if (!engine::SceneManager::LoadSceneNow("LevelMode")) return false;
  engine::Engine::Frame(kFrame);
  static bool cleanup = false;
  if (!cleanup) {
    cleanup = true;
    // Once a level's statics exist (sound sources, agents), so this runs first at exit: what
    // is left of the scene would otherwise be destroyed after the engine's own lists.
    std::atexit([] {
      engine::Renderer::Shutdown();
      engine::Engine::Reset();
    });
  }
  game::GameManager* gm = Manager();
  return gm && gm->started() && gm->levelData;
}

// From the start menu to the first cover with the finger down: true once shooting.
inline bool EnterFight() {
  using GS = game::GameManager::GAME_STATE;
  game::GameManager* gm = Manager();
  if (!gm) return false;
  RunFrames(130);  // the opening transition
  gm->TapToPlay();
  for (int i = 0; i < 60 * 60 && gm->currentGameState != GS::SUPPLY; ++i) RunFrames(1);
  if (gm->currentGameState == GS::SUPPLY && gm->uiManager && gm->uiManager->gameMenu)
    gm->uiManager->gameMenu->ShowSupply(false);
  RunFrames(2);
  engine::InputInjector::PointerDown(engine::Input::screenSize() * engine::Vec2(0.7f, 0.6f));
  RunFrames(2);
  return gm->currentGameState == GS::SHOOTING;
}

}  // namespace bench
