/*
 * Connects input to the engine's Input and Reset phases. The static flag keeps repeated calls from
 * adding the hooks twice.
 */
#include "engine/input/Module.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {
void InstallInput() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::AddHook(Engine::Phase::Input, [] { InputInjector::Latch(); });
  Engine::AddHook(Engine::Phase::Reset, [] { InputInjector::Clear(); });
}
}  // namespace engine
