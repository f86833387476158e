#pragma once
// Anchored rectangles of the interface. A RectTransform sits beside the object's Transform: the
// anchors pick a region of the parent's rectangle, anchoredPosition places the pivot relative to
// the anchors' reference point, sizeDelta grows the rectangle beyond the anchored region. The
// layout writes the pivot into transform.localPosition (x, y) so world positions of interface
// objects are screen pixels; a move made through the Transform is read back into
// anchoredPosition. Rotation and scale come from the Transform.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
  static Rect MinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  void Fields(FieldVisitor& v) override;

  // The object's RectTransform, added if missing.
  static RectTransform* Of(Object* o);

  // Lower-left and upper-right corners relative to the anchor corners.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Fills the parent: anchors 0..1, offsets zero.
  void Stretch();
  // Resizes along one axis keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Computed now from the hierarchy (also syncs the Transform):
  // the rectangle in local units relative to the pivot,
  Rect rect() const;
  // local units to screen pixels (origin bottom-left),
  Mat4 localToScreen() const;
  // corners in screen pixels: bottom-left, bottom-right, top-right, top-left,
  void GetScreenCorners(Vec2 out[4]) const;
  // their bounding box in screen pixels,
  Rect screenRect() const;
  // the rectangle in the root canvas's units, origin at its lower-left corner.
  Rect canvasRect() const;
  // A screen point in local units (relative to the pivot); false if the plane is edge-on.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // The root canvas above (or on) this object, null outside any canvas.
  Canvas* rootCanvas() const;

  // Internal, for the layout: applies the parent's rectangle, writes the Transform, and keeps the
  // results for the draw and hit passes of this frame.
  void ApplyLayout(const Rect& parentRect, const Mat4& parentToScreen);
  // Root canvases: the rectangle and matrix are given.
  void ApplyRoot(const Rect& r, const Mat4& toScreen);
  const Rect& laidOutRect() const { return rect_; }
  Vec2 laidOutParentSize() const { return parentSize_; }
  const Mat4& laidOutMatrix() const { return toScreen_; }
  // The same queries on the last layout's results, without laying out again.
  void LaidOutCorners(Vec2 out[4]) const;
  bool LaidOutScreenToLocal(Vec2 screen, Vec2& local) const;

 private:
  Rect rect_;
  Vec2 parentSize_{0, 0};
  Mat4 toScreen_{1.0f};
  Vec2 lastLocal_{0, 0};
  bool synced_ = false;
};

}  // namespace engine::ui
