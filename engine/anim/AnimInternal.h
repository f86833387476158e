#pragma once
// The animators the frame hook advances (internal to engine/anim).

namespace engine {
class Animator;
namespace anim {
void Register(Animator* a);
void Unregister(Animator* a);
// Advances every active animator by the frame's scaled or unscaled time.
void Tick();
// Forgets every animator (the Reset hook).
void Clear();
}  // namespace anim
}  // namespace engine
