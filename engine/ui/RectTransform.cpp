/*
 * Turns anchors, pivot, position and size into a local rectangle and a matrix to screen pixels.
 * ApplyLayout computes both from the parent's results, while ApplyRoot takes them as given for a
 * root canvas; they are cached in rect_, parentSize_ and toScreen_. The plain queries call
 * UiSystem::LayoutChain first and then read that cache, whereas the LaidOut variants read it as it
 * stands and so depend on an earlier layout. The Transform is kept in step in both directions,
 * with lastLocal_ recording what the layout last saw there.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void RectTransform::Fields(FieldVisitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("anchoredPosition", anchoredPosition);
  v("sizeDelta", sizeDelta);
}

RectTransform* RectTransform::Of(Object* o) {
  if (!o) return nullptr;
  if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  return o->AddComponent<RectTransform>();
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, position 0
// and sizeDelta 100, offsetMin is -50; setting it to -30 gives sizeDelta 80 and position 10, so
// offsetMax is still 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  UiSystem::LayoutChain(this);
  int i = axis == Axis::Horizontal ? 0 : 1;
  // The anchored region already contributes part of the size, so sizeDelta holds the rest. In a
  // parent 800 wide with anchors 0 to 1, asking for 300 stores -500. The layout call above comes
  // first because parentSize_ could otherwise be out of date.
  sizeDelta[i] = size - parentSize_[i] * (anchorMax[i] - anchorMin[i]);
}

Rect RectTransform::rect() const {
  UiSystem::LayoutChain(this);
  return rect_;
}

Mat4 RectTransform::localToScreen() const {
  UiSystem::LayoutChain(this);
  return toScreen_;
}

namespace {
Vec2 Apply(const Mat4& m, Vec2 p) {
  return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}
}  // namespace

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
  UiSystem::LayoutChain(this);
  LaidOutCorners(out);
}

void RectTransform::LaidOutCorners(Vec2 out[4]) const {
  const Rect& r = rect_;
  out[0] = Apply(toScreen_, {r.xMin(), r.yMin()});
  out[1] = Apply(toScreen_, {r.xMax(), r.yMin()});
  out[2] = Apply(toScreen_, {r.xMax(), r.yMax()});
  out[3] = Apply(toScreen_, {r.xMin(), r.yMax()});
}

Rect RectTransform::screenRect() const {
  Vec2 c[4];
  GetScreenCorners(c);
  Vec2 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

Rect RectTransform::canvasRect() const {
  Rect s = screenRect();
  Canvas* c = rootCanvas();
  // Screen pixels are divided by the canvas scale: 200 pixels at scale 2 are 100 canvas units.
  // Outside a canvas, or with a scale of zero or less, the factor is 1.
  float k = c ? c->scale() : 1.0f;
  if (k <= 0) k = 1;
  return {s.x / k, s.y / k, s.width / k, s.height / k};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  UiSystem::LayoutChain(this);
  return LaidOutScreenToLocal(screen, local);
}

bool RectTransform::LaidOutScreenToLocal(Vec2 screen, Vec2& local) const {
  const Mat4& m = toScreen_;
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  // Inverts the 2x2 part of the matrix by hand. A determinant near zero means the rectangle is
  // collapsed or seen edge-on; then local is left untouched and the caller must check the result.
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  Vec2 p = screen - Vec2(m[3][0], m[3][1]);
  local = {(d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  return ScreenToLocal(screen, local) && rect_.Contains(local);
}

// The walk goes on to the top of the hierarchy and overwrites its find, so the outermost canvas
// wins over nested ones.
Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::ApplyLayout(const Rect& p, const Mat4& parentToScreen) {
  // Kept for SetSizeWithCurrentAnchors, which needs the parent's size without having its
  // rectangle.
  parentSize_ = p.size();
  Vec2 aMin = p.min() + anchorMin * p.size();
  Vec2 aMax = p.min() + anchorMax * p.size();
  Vec2 size = aMax - aMin + sizeDelta;
  // The reference point lies between the anchors at the pivot's fraction. For a parent spanning
  // -400 to 400 with both anchors at 0.5 it is 0, so an anchoredPosition of 10 puts the pivot at
  // 10.
  Vec2 ref = aMin + (aMax - aMin) * pivot;
  Transform& t = transform();
  Vec3 lp = t.localPosition();
  // Someone moved the Transform (a tween, a reparent): that move wins.
  if (synced_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y))
    anchoredPosition = Vec2(lp.x, lp.y) - ref;
  Vec2 local = ref + anchoredPosition;
  if (lp.x != local.x || lp.y != local.y) t.SetLocalPosition({local.x, local.y, lp.z});
  // Remembers the layout's own write, so that a different value on the next pass is recognised as
  // an outside move. Before the first pass synced_ is false, and anchoredPosition overrides
  // whatever the Transform held.
  lastLocal_ = local;
  synced_ = true;
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  Mat4 m = glm::translate(parentToScreen, Vec3(local.x, local.y, 0));
  const Quat& q = t.localRotation();
  if (q.w != 1.0f || q.x != 0 || q.y != 0 || q.z != 0) m = m * glm::mat4_cast(q);
  const Vec3& s = t.localScale();
  if (s.x != 1.0f || s.y != 1.0f) m = glm::scale(m, Vec3(s.x, s.y, 1));
  toScreen_ = m;
}

void RectTransform::ApplyRoot(const Rect& r, const Mat4& toScreen) {
  parentSize_ = r.size();
  rect_ = r;
  toScreen_ = toScreen;
  // Anchors, pivot, position and size of a root are overwritten on every call, so values set on it
  // by hand do not last.
  anchorMin = anchorMax = pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  sizeDelta = r.size();
  Transform& t = transform();
  Vec3 pos(toScreen[3][0], toScreen[3][1], 0);
  Vec3 scale(toScreen[0][0], toScreen[1][1], 1);
  // The matrix is in screen space, so its position and scale fit localPosition and localScale only
  // when there is no parent. The comparisons avoid writing unchanged values.
  if (!t.parent()) {
    if (t.localPosition() != pos) t.SetLocalPosition(pos);
    if (t.localScale() != scale) t.SetLocalScale(scale);
  }
  lastLocal_ = Vec2(t.localPosition());
  synced_ = true;
}

}  // namespace engine::ui
