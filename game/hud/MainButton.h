#pragma once
// The game's button: shrinks while pressed, clicks, and fires on release wherever the pointer
// is, once the springy release has played. Its tweens run on real time, so it works while the
// game is paused.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace game {

class MainButton : public engine::ui::Selectable {
 public:
  static constexpr float kPressedScale = 0.8f;
  static constexpr float kTweenSeconds = 0.2f;

  engine::ui::UiEvent<> m_OnClick;
  engine::Vec3 scale{1, 1, 1};  // the scale when the button was created

  engine::ui::UiEvent<>& onClick() { return m_OnClick; }

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

 private:
  engine::Tween tween_;
};

}  // namespace game
