/*
 * Animates a button's scale on press and release, and invokes m_OnClick when the release tween
 * completes. Both handlers share tween_ and kill it first, so two tweens never pull at the scale
 * together.
 */
#include "game/hud/MainButton.h"

#include "engine/core/Object.h"
#include "game/hud/HudSound.h"

namespace game {

void MainButton::Awake() {
  Selectable::Awake();
  scale = transform().localScale();
}

void MainButton::Fields(engine::FieldVisitor& v) {
  Selectable::Fields(v);
  v("m_OnClick", m_OnClick);
}

void MainButton::OnPointerDown(engine::ui::PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  tween_.Kill();
  tween_ = engine::Tweens::Scale(transform(), scale * kPressedScale, kTweenSeconds).SetUpdate(true);
  PlayHudSound(&AudioManager::button);
}

void MainButton::OnPointerUp(engine::ui::PointerEventData& e) {
  Selectable::OnPointerUp(e);
  if (!IsInteractable()) return;
  tween_.Kill();
  // The callback runs after the tween, when the button may be gone; the Ref then tests false.
  engine::Ref<MainButton> self = this;
  tween_ = engine::Tweens::Scale(transform(), scale, kTweenSeconds)
               .SetEase(engine::Ease::OutBack)
               .SetUpdate(true)
               .OnComplete([self] {
                 if (self) self->m_OnClick.Invoke();
               });
}

}  // namespace game
