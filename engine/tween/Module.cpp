/*
 * Installs two engine hooks, once however often it is called: one advances the tweens, the other
 * kills them and restores the default ease.
 */
#include "engine/tween/Module.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {
void InstallTween() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::AddHook(Engine::Phase::Tweens,
                  [] { Tweens::Update(Time::deltaTime, Time::unscaledDeltaTime); });
  Engine::AddHook(Engine::Phase::Reset, [] {
    Tweens::KillAll();
    Tweens::defaultEase = Ease::OutQuad;
  });
}
}  // namespace engine
