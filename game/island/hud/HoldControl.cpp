#include "game/island/hud/HoldControl.h"

#include "engine/core/Transform.h"

namespace game {

void HoldControl::OnPointerDown(engine::ui::PointerEventData& e) {
  if (held()) return;
  pointer_ = e.pointerId;
  transform().SetLocalScale(engine::Vec3(kPressedScale, kPressedScale, 1));
  onPress.Invoke();
}

void HoldControl::OnPointerUp(engine::ui::PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  Release();
}

void HoldControl::OnDisable() {
  if (!held()) return;
  // Torn down with its scene, what it was bound to may be gone already: then nothing to tell.
  for (const auto& c : onRelease.persistentCalls)
    if (!c.target) {
      pointer_ = kNone;
      return;
    }
  Release();
}

void HoldControl::Release() {
  pointer_ = kNone;
  transform().SetLocalScale(engine::Vec3(1, 1, 1));
  onRelease.Invoke();
}

}  // namespace game
