#pragma once
// An on-screen joystick fixed in place. Pressing or dragging inside it moves handle towards the
// pointer within background's radius; Horizontal() and Vertical() read -1..1 (zero inside the
// dead zone, the vector's length capped at 1). Release recentres it.
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class FixedJoystick : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };

  Ref<RectTransform> background;  // none: this object's rectangle
  Ref<RectTransform> handle;
  float handleRange = 1;  // handle travel as a fraction of the radius
  float deadZone = 0;     // input length below which it reads zero
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;  // reads -1, 0 or 1
  bool snapY = false;

  void Fields(FieldVisitor& v) override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  bool IsHeld() const { return pointerId_ != kNone; }
  // Back to the centre, as if released.
  void ResetInput();

 private:
  static constexpr int kNone = -1000;
  RectTransform* area();
  float Snap(float v, bool snap) const;
  Vec2 input_{0, 0};
  int pointerId_ = kNone;
};

}  // namespace engine::ui
