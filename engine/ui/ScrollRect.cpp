/*
 * Scrolls a content rectangle behind a view by changing its anchoredPosition. Drag and wheel
 * handlers compute a wanted position, Bounds measures view and content in the view's local units,
 * and Offset tells how far the content must move back to cover the view. LateUpdate does what
 * needs time: spring-back, inertia, measuring the drag velocity, and raising onValueChanged.
 * Handlers and setters therefore raise no event themselves; the position change is noticed in the
 * next LateUpdate.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine::ui {
namespace {

// The damped spring of common game maths: moves current towards target, keeping velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps omega finite when the smoothing time is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // No overshoot past the target.
  if ((target - current > 0) == (out > target)) {
    // Passing the target in one step, as a long frame can cause, lands exactly on it and leaves no
    // velocity behind.
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

}  // namespace

// Resistance grows with the pull, and the result stays below viewSize. In a view of 400, a pull of
// 30 moves the content about 15.8; the sign follows the pull. An empty view gives 0, which also
// avoids the division.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float a = std::fabs(overStretching);
  return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::Awake() { RectTransform::Of(gameObject()); }

void ScrollRect::Fields(FieldVisitor& v) {
  v("content", content);
  v("viewport", viewport);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("movementType", movementType);
  v("elasticity", elasticity);
  v("inertia", inertia);
  v("decelerationRate", decelerationRate);
  v("scrollSensitivity", scrollSensitivity);
  v("onValueChanged", onValueChanged);
}

// A drag cut off by disabling does not resume: OnDrag ignores further moves until a new
// OnBeginDrag.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

RectTransform* ScrollRect::viewRect() {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::Bounds(Rect& view, Rect& bounds) {
  RectTransform* vr = viewRect();
  RectTransform* c = content.get();
  view = vr ? vr->rect() : Rect{};
  if (!c || !vr) {
    bounds = view;
    return;
  }
  Vec2 corners[4];
  c->GetScreenCorners(corners);
  // Starts inverted so that the first mapped corner sets both ends. If no corner can be mapped
  // into the view, lo stays above hi and the bounds fall back to the view, which yields no
  // correction.
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 p : corners) {
    Vec2 local;
    if (!vr->LaidOutScreenToLocal(p, local)) continue;
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  if (lo.x > hi.x) {
    bounds = view;
    return;
  }
  // Content smaller than the view sits in it by its pivot.
  Vec2 size = hi - lo;
  // Pads the bounds to at least the view's size, split by the pivot. Content 300 high in a view of
  // 400 with pivot.y 1 gets its extra 100 below, so it rests at the top. Offset relies on this:
  // with bounds smaller than the view, closing one gap could open another.
  Vec2 grow = glm::max(view.size() - size, Vec2(0, 0));
  lo -= grow * c->pivot;
  hi += grow * (Vec2(1, 1) - c->pivot);
  bounds = Rect::MinMax(lo, hi);
}

// Delta is a move not yet applied to bounds. With a view from 0 to 400 and bounds from -50 to 500,
// a delta of 80 would put the left edge at 30, so the correction is -30. Axes that do not scroll
// get 0.
Vec2 ScrollRect::Offset(const Rect& view, const Rect& bounds, Vec2 delta) const {
  Vec2 offset(0, 0);
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 lo = bounds.min() + delta, hi = bounds.max() + delta;
  if (horizontal) {
    if (lo.x > view.xMin())
      offset.x = view.xMin() - lo.x;
    else if (hi.x < view.xMax())
      offset.x = view.xMax() - hi.x;
  }
  if (vertical) {
    if (hi.y < view.yMax())
      offset.y = view.yMax() - hi.y;
    else if (lo.y > view.yMin())
      offset.y = view.yMin() - lo.y;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  // An axis that does not scroll keeps its current position, whatever the caller computed for it.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  c->anchoredPosition = p;
}

// A press stops a gliding view at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* vr = viewRect();
  if (!content || !vr || !isActiveAndEnabled()) return;
  // From where the press landed, so the distance before the drag began is not lost.
  if (!vr->ScreenToLocal(e.pressPosition, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* vr = viewRect();
  if (!dragging_ || !content || !vr) return;
  Vec2 local;
  if (!vr->ScreenToLocal(e.position, local)) return;
  // Computed from the start of the drag rather than from the last event, so corrections at an edge
  // do not add up. Pointer travel in view units is added directly to anchoredPosition, which
  // assumes that the content's parent has the same scale as the view.
  Vec2 pos = contentStart_ + (local - pointerStart_);
  Rect view, bounds;
  Bounds(view, bounds);
  // Bounds are measured at the content's present position, so the delta is the distance from there
  // to the wanted one. Adding the offset gives the position clamped to the edge, from which the
  // elastic case lets it stray again.
  Vec2 offset = Offset(view, bounds, pos - content->anchoredPosition);
  pos += offset;
  if (movementType == MovementType::Elastic) {
    // Past the edge the content follows with growing resistance.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content || dragging_ || !isActiveAndEnabled()) return;
  // Rolling towards the player shows what lies further down (or further right).
  Vec2 wheel = e.scrollDelta;
  // A view that scrolls sideways only turns the vertical wheel: a y of -1 becomes an x of 1, then
  // a move of -1, which brings content from the right into view. A real horizontal wheel value is
  // kept.
  if (!vertical && horizontal && wheel.x == 0) wheel = {-wheel.y, 0};
  Vec2 move{horizontal ? -wheel.x : 0, vertical ? -wheel.y : 0};
  if (move == Vec2(0, 0)) return;
  Vec2 pos = content->anchoredPosition + move * scrollSensitivity;
  Rect view, bounds;
  Bounds(view, bounds);
  // The wheel stops at the edges instead of stretching past them.
  if (movementType != MovementType::Unrestricted)
    pos += Offset(view, bounds, pos - content->anchoredPosition);
  velocity_ = {0, 0};
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime;
  Rect view, bounds;
  Bounds(view, bounds);
  // A zero delta asks how far out of place the content is already, for example after a drag past
  // the edge or a change of size.
  Vec2 offset = Offset(view, bounds, {0, 0});
  if (!dragging_ && dt > 0 && (offset != Vec2(0, 0) || velocity_ != Vec2(0, 0))) {
    Vec2 pos = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        // The spring acts per axis, so one axis may return to its edge while the other still
        // glides. Speeds under one unit per second count as rest.
        pos[axis] = SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135 a speed of
        // 1000 falls to 135 after one second, however many frames that took.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        pos[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped)
      pos += Offset(view, bounds, pos - c->anchoredPosition);
    SetContentPosition(pos);
  }
  // Samples the content's speed during the drag so that it can glide after release. The blend
  // smooths jitter: at 60 frames per second about a sixth of the new value enters in a frame. This
  // must run before prevPosition_ is updated below.
  if (dragging_ && inertia && dt > 0 && hasPrev_) {
    Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
    velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10));
  }
  // Compares positions, so moves made by other code raise the event too. The first pass just
  // records the position. Because prevPosition_ is read after the listeners ran, a listener that
  // moves the content does not trigger another event for it.
  if (!hasPrev_ || c->anchoredPosition != prevPosition_) {
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
  }
}

float ScrollRect::Normalized(int axis) {
  Rect view, bounds;
  Bounds(view, bounds);
  float hidden = bounds.size()[axis] - view.size()[axis];
  // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
  if (hidden <= 1e-4f) return view.min()[axis] > bounds.min()[axis] + 1e-4f ? 1.0f : 0.0f;
  return (view.min()[axis] - bounds.min()[axis]) / hidden;
}

void ScrollRect::SetNormalized(int axis, float t) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect view, bounds;
  Bounds(view, bounds);
  float hidden = bounds.size()[axis] - view.size()[axis];
  if (hidden <= 0) return;
  // The inverse of Normalized. With a view from 0 to 400 and bounds 800 long, 400 are hidden; t of
  // 0.25 wants the lower edge at -100. The position is written directly, so this also works on an
  // axis that is not enabled for dragging.
  float wantMin = view.min()[axis] - std::clamp(t, 0.0f, 1.0f) * hidden;
  c->anchoredPosition[axis] += wantMin - bounds.min()[axis];
  velocity_[axis] = 0;
}

float ScrollRect::horizontalNormalizedPosition() { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float t) { SetNormalized(0, t); }
void ScrollRect::SetVerticalNormalizedPosition(float t) { SetNormalized(1, t); }

}  // namespace engine::ui
