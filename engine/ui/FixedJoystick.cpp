/*
 * Turns one pointer's position over a rectangle into a two-axis input vector and moves a handle to
 * match. The first pointer to press owns the stick through pointerId_ until its release, and drags
 * by others are ignored. OnDrag does the computing for presses and drags alike; ResetInput undoes
 * it.
 */
#include "engine/ui/FixedJoystick.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine::ui {

void FixedJoystick::Fields(FieldVisitor& v) {
  v("background", background);
  v("handle", handle);
  v("handleRange", handleRange);
  v("deadZone", deadZone);
  v("axisOptions", axisOptions);
  v("snapX", snapX);
  v("snapY", snapY);
}

RectTransform* FixedJoystick::area() {
  if (RectTransform* b = background.get()) return b;
  return RectTransform::Of(gameObject());
}

// A disabled component gets no pointer-up, so without this a held stick would stay deflected.
void FixedJoystick::OnDisable() { ResetInput(); }

void FixedJoystick::OnPointerDown(PointerEventData& e) {
  if (pointerId_ != kNone && pointerId_ != e.pointerId) return;  // another finger holds it
  pointerId_ = e.pointerId;
  // The handle goes to the press point at once, without waiting for movement.
  OnDrag(e);
}

void FixedJoystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void FixedJoystick::OnDrag(PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  RectTransform* bg = area();
  Vec2 local;
  if (!bg || !bg->ScreenToLocal(e.position, local)) return;
  Rect r = bg->laidOutRect();
  Vec2 radius = r.size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  // Scaled per axis, so 1 is the edge even of an oblong background. In a 200 by 200 area, 150
  // right of centre gives 1.5, capped to 1 below.
  Vec2 in = (local - r.center()) / radius;
  // Dropped before the length is taken, so the unused axis neither passes the dead zone nor
  // shortens the other.
  if (axisOptions == AxisOptions::Horizontal) in.y = 0;
  if (axisOptions == AxisOptions::Vertical) in.x = 0;
  float mag = glm::length(in);
  if (mag <= deadZone)
    in = {0, 0};
  else if (mag > 1)
    in /= mag;
  input_ = in;
  if (RectTransform* h = handle.get()) h->anchoredPosition = in * radius * handleRange;
}

void FixedJoystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointerId_) ResetInput();
}

void FixedJoystick::ResetInput() {
  input_ = {0, 0};
  pointerId_ = kNone;
  if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
}

// Applied on reading only, so the handle still moves smoothly.
float FixedJoystick::Snap(float v, bool snap) const {
  if (!snap || v == 0) return v;
  return v > 0 ? 1.0f : -1.0f;
}

float FixedJoystick::Horizontal() const { return Snap(input_.x, snapX); }
float FixedJoystick::Vertical() const { return Snap(input_.y, snapY); }

}  // namespace engine::ui
