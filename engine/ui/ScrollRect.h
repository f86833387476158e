#pragma once
// A scroll view: dragging moves content inside viewport (put a RectMask2D on the viewport to clip
// it). Clamped keeps the content's edges from entering the view; Elastic lets them in with
// resistance and springs back; after a release the content glides on with inertia. Runs on
// unscaled time. The mouse wheel over it scrolls it too (a horizontal-only view takes the wheel
// sideways).
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // spring-back time, seconds
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  UiEvent<Vec2> onValueChanged;     // normalized position
  float scrollSensitivity = 60;     // view units per wheel notch

  void Awake() override;
  void Fields(FieldVisitor& v) override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  Vec2 normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetHorizontalNormalizedPosition(float t);
  void SetVerticalNormalizedPosition(float t);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

 private:
  RectTransform* viewRect();
  // Content bounds and the view, in the view's local units.
  void Bounds(Rect& view, Rect& contentBounds);
  // How far the content must move to come back within the view.
  Vec2 Offset(const Rect& view, const Rect& bounds, Vec2 delta) const;
  void SetContentPosition(Vec2 p);
  void SetNormalized(int axis, float t);
  float Normalized(int axis);

  bool dragging_ = false;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 velocity_{0, 0};
  Vec2 prevPosition_{0, 0};
  bool hasPrev_ = false;
};

// A rubber band: how far content moves when pulled overStretching past its edge in a view of
// viewSize.
float RubberDelta(float overStretching, float viewSize);

}  // namespace engine::ui
