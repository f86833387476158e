/*
 * Boots a headless engine with the game's types, a memory-backed store and a fixed random seed on
 * the first call only; a static flag makes every later call return.
 */
#include "fuzz/FuzzSetup.h"

#include "engine/boot/Boot.h"
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GameTypes.h"

namespace fuzz {

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetConsole(false);
  engine::BootOptions o;
  o.assetsDir = IRONPOST_ASSETS_DIR;
  o.headless = true;
  engine::Boot(o);
  game::RegisterGameTypes();
  engine::Engine::Reset();
  engine::Settings::UseMemory();
  engine::Random::Seed(1);
}

}  // namespace fuzz
