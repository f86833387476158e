/*
 * Keeps the list of live animators and advances them from the engine's frame hook. Event handlers
 * run inside Tick and may create or destroy animators, so Unregister only blanks a slot during the
 * walk, and the blanks are swept once the outermost Tick ends.
 */
#include "engine/anim/Module.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimInternal.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace anim {
namespace {
struct Registry {
  std::vector<Animator*> list;  // slots go null while Tick iterates
  int iterating = 0;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

void Register(Animator* a) {
  auto& l = R().list;
  // A duplicate entry would be advanced twice per frame.
  if (std::find(l.begin(), l.end(), a) == l.end()) l.push_back(a);
}

void Unregister(Animator* a) {
  auto& r = R();
  auto it = std::find(r.list.begin(), r.list.end(), a);
  if (it == r.list.end()) return;
  if (r.iterating)
    *it = nullptr;
  else
    r.list.erase(it);
}

void Tick() {
  auto& r = R();
  ++r.iterating;
  // Animators created by event handlers start next frame.
  size_t n = r.list.size();
  // Walks by index because Register may reallocate the list during Advance; the fixed n leaves new
  // entries for the next Tick.
  for (size_t i = 0; i < n; ++i) {
    Animator* a = r.list[i];
    if (a && a->isActiveAndEnabled())
      a->Advance(a->updateUnscaled ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  if (--r.iterating == 0) std::erase(r.list, nullptr);
}

void Clear() {
  R().list.clear();
  R().iterating = 0;
}
}  // namespace anim

void InstallAnim() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::Register<Animator>("Animator");
  // After Update and routines, before LateUpdate and rendering.
  Engine::AddHook(Engine::Phase::Tweens, [] { anim::Tick(); });
  Engine::AddHook(Engine::Phase::Reset, [] { anim::Clear(); });
}
}  // namespace engine
