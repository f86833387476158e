/*
 * Measures interface objects and places the children of layout groups. PreferredSize asks an
 * object's layout element, group or text for its size, and a group's Preferred can ask the same of
 * its children, so sizes come up through nested groups. Arrange then takes the group's finished
 * rectangle and writes anchors, size and position into the children, while Fit writes only its own
 * object's sizeDelta. Children are gathered anew on each call, and sizes the layout does not
 * control are read from the last laid-out rectangles.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine::ui {
namespace {

// sizeDelta stands in while the laid-out rectangle is empty; one with a single empty side is still
// used as it is.
Vec2 CurrentSize(RectTransform* rt) {
  Vec2 s = rt->laidOutRect().size();
  if (s.x <= 0 && s.y <= 0) return rt->sizeDelta;
  return s;
}

// Alignment fractions: x 0 left .. 1 right; y 0 top .. 1 bottom.
Vec2 Align(TextAnchor a) {
  // Relies on anchors numbered row by row from the top left, three to a row: 5 gives x (5 % 3) *
  // 0.5 = 1 and y (5 / 3) * 0.5 = 0.5, the right end of the middle row.
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// Puts a child's top-left corner at (x, top) of the parent rectangle r with size (w, h).
void Place(RectTransform* c, const Rect& r, float x, float top, float w, float h) {
  // With both anchors on one point the parent's size drops out, so sizeDelta is the child's whole
  // size.
  c->anchorMin = c->anchorMax = {0, 1};
  c->sizeDelta = {w, h};
  Vec2 topLeft(x - r.xMin(), top - r.yMax());
  // The position is that of the pivot, not the corner: a 100 by 40 child with a centred pivot
  // lands 50 right of and 20 below its corner.
  c->anchoredPosition = topLeft + Vec2(c->pivot.x * w, -(1 - c->pivot.y) * h);
}

}  // namespace

void Padding::Fields(FieldVisitor& v) {
  v("left", left);
  v("right", right);
  v("top", top);
  v("bottom", bottom);
}

void LayoutElement::Fields(FieldVisitor& v) {
  v("ignoreLayout", ignoreLayout);
  v("minWidth", minWidth);
  v("minHeight", minHeight);
  v("preferredWidth", preferredWidth);
  v("preferredHeight", preferredHeight);
  v("flexibleWidth", flexibleWidth);
  v("flexibleHeight", flexibleHeight);
}

void LayoutGroup::Awake() { RectTransform::Of(gameObject()); }

void LayoutGroup::Fields(FieldVisitor& v) {
  v("padding", padding);
  v("childAlignment", childAlignment);
}

// Keeps the order of the transform's children, which becomes the order of placement. ignoreLayout
// counts only while its element is enabled.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    Object* o = t->gameObject();
    if (!o->activeInHierarchy() || o->IsDestroying()) continue;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout)
      continue;
    out.push_back(rt);
  }
  return out;
}

// The first enabled source that answers wins: layout element, group, text, then the current size.
// A negative preferred value means unset and falls through to the next. Whatever answers, the
// result is never below MinSize.
float PreferredSize(RectTransform* rt, int axis) {
  Object* o = rt->gameObject();
  float minimum = MinSize(rt, axis);
  if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled()) {
    float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
    if (p >= 0) return std::max(p, minimum);
  }
  if (auto* g = o->GetComponent<LayoutGroup>(); g && g->enabled())
    return std::max(g->Preferred(axis), minimum);
  if (auto* t = o->GetComponent<Text>(); t && t->enabled())
    return std::max(axis == 0 ? t->preferredWidth() : t->preferredHeight(), minimum);
  return std::max(CurrentSize(rt)[axis], minimum);
}

float MinSize(RectTransform* rt, int axis) {
  if (auto* le = rt->gameObject()->GetComponent<LayoutElement>(); le && le->enabled()) {
    float m = axis == 0 ? le->minWidth : le->minHeight;
    if (m >= 0) return m;
  }
  return 0;
}

namespace {
// The child's weight when spare room is shared out. Force expand raises it to at least 1, so
// children without a layout element get a share too.
float Flexible(RectTransform* rt, int axis, bool forceExpand) {
  float f = 0;
  if (auto* le = rt->gameObject()->GetComponent<LayoutElement>(); le && le->enabled())
    f = std::max(0.0f, axis == 0 ? le->flexibleWidth : le->flexibleHeight);
  return forceExpand ? std::max(f, 1.0f) : f;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("spacing", spacing);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
  v("childForceExpandWidth", childForceExpandWidth);
  v("childForceExpandHeight", childForceExpandHeight);
  v("reverseArrangement", reverseArrangement);
}

// Sizes add up along the group's own axis; across it the largest child decides. Children of 50 and
// 30 with spacing 10 and padding 5 on each side need 10 + 80 + 10 = 100 along. With no children
// only the padding is left.
float HorizontalOrVerticalLayoutGroup::Preferred(int axis) {
  auto kids = Children();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float total = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  float sum = 0, mx = 0;
  for (RectTransform* c : kids) {
    float s = control ? PreferredSize(c, axis) : CurrentSize(c)[axis];
    sum += s;
    mx = std::max(mx, s);
  }
  if (axis == axis_) return total + sum + spacing * std::max(0, static_cast<int>(kids.size()) - 1);
  return total + mx;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& r) {
  auto kids = Children();
  // Also keeps kids.size() - 1 below from wrapping round at zero.
  if (kids.empty()) return;
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  int along = axis_, cross = 1 - axis_;
  bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
  bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
  bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;
  bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
  Vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
  Vec2 align = Align(childAlignment);

  std::vector<float> size(kids.size()), cell(kids.size());
  float used = spacing * static_cast<float>(kids.size() - 1), flex = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    size[i] = controlAlong ? PreferredSize(kids[i], along) : CurrentSize(kids[i])[along];
    used += size[i];
    flex += Flexible(kids[i], along, expandAlong);
  }
  // Spare room is split by weight into cells. In 300 units, children of 100 and 50 with spacing 10
  // leave 140; at equal weights the cells become 170 and 120. A controlled child grows to fill its
  // cell, another keeps its size and is aligned inside it. When extra is negative nothing shrinks
  // and the row runs past the end.
  float extra = inner[along] - used;
  float start = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    cell[i] = size[i];
    if (extra > 0 && flex > 0) cell[i] += extra * Flexible(kids[i], along, expandAlong) / flex;
    if (controlAlong) size[i] = cell[i];
  }
  // Only when no child takes the spare room is the whole row shifted by the alignment; otherwise
  // the cells have already used it up.
  if (extra > 0 && flex <= 0) start = extra * align[along];

  float pos = start;
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* c = kids[i];
    float crossSize = controlCross ? (expandCross ? inner[cross] : PreferredSize(c, cross))
                                   : CurrentSize(c)[cross];
    float crossOffset = (inner[cross] - crossSize) * align[cross];
    float alongOffset = pos + (cell[i] - size[i]) * align[along];
    float w = along == 0 ? size[i] : crossSize;
    float h = along == 0 ? crossSize : size[i];
    float x = r.xMin() + padding.left + (along == 0 ? alongOffset : crossOffset);
    // Offsets run downwards from the top while y points up, hence the subtraction.
    float top = r.yMax() - padding.top - (along == 0 ? crossOffset : alongOffset);
    Place(c, r, x, top, w, h);
    pos += cell[i] + spacing;
  }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("startCorner", startCorner);
  v("startAxis", startAxis);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
}

void GridLayoutGroup::Grid(float width, int n, int& cols, int& rows) const {
  int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cols = k;
  } else if (constraint == Constraint::FixedRowCount) {
    cols = std::max(1, (n + k - 1) / k);
  } else {
    float inner = width - padding.left - padding.right;
    // n cells have only n - 1 gaps, so one spacing is added before dividing: 320 units with cells
    // of 100 and spacing 10 give 330 / 110 = 3 columns. The small term stops rounding from losing
    // a column that just fits.
    cols = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 1e-3f) /
                                                   std::max(1e-3f, cellSize.x + spacing.x))));
  }
  // No more columns than children, so alignment works on the width really used. An empty grid
  // still counts as one cell.
  cols = std::max(1, std::min(cols, std::max(1, n)));
  rows = std::max(1, (n + cols - 1) / cols);
}

float GridLayoutGroup::Preferred(int axis) {
  int n = static_cast<int>(Children().size());
  int cols, rows;
  if (axis == 0) {
    // With no width to wrap at, aims for a roughly square grid: 7 children give 3 columns.
    if (constraint == Constraint::Flexible)
      cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    else
      Grid(1e9f, n, cols, rows);
    return padding.left + padding.right + cols * cellSize.x + (cols - 1) * spacing.x;
  }
  // The height depends on the width last laid out, since that decides where a flexible grid wraps.
  float width = gameObject()->GetComponent<RectTransform>()->laidOutRect().width;
  Grid(width, n, cols, rows);
  return padding.top + padding.bottom + rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayoutGroup::Arrange(const Rect& r) {
  auto kids = Children();
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int cols, rows;
  Grid(r.width, n, cols, rows);
  if (startAxis == Axis::Vertical && constraint != Constraint::FixedColumnCount) {
    // Columns fill first: as many rows as fit (or the fixed count).
    if (constraint == Constraint::FixedRowCount) {
      // Grid's row count suits filling by rows: 4 children with 3 fixed rows give 2 columns and 2
      // rows there. Filling by columns needs the full 3 rows, with the fourth child starting
      // column two.
      rows = std::max(1, constraintCount);
    } else {
      float inner = r.height - padding.top - padding.bottom;
      rows = std::max(1, static_cast<int>(std::floor((inner + spacing.y + 1e-3f) /
                                                     std::max(1e-3f, cellSize.y + spacing.y))));
    }
    rows = std::min(rows, n);
    cols = (n + rows - 1) / rows;
  }
  Vec2 block(cols * cellSize.x + (cols - 1) * spacing.x,
             rows * cellSize.y + (rows - 1) * spacing.y);
  Vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
  Vec2 align = Align(childAlignment);
  Vec2 offset = (inner - block) * align;
  bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool bottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
    // Mirroring the index makes the first child start at the chosen corner while the block itself
    // stays put.
    if (right) col = cols - 1 - col;
    if (bottom) row = rows - 1 - row;
    float x = r.xMin() + padding.left + offset.x + col * (cellSize.x + spacing.x);
    float top = r.yMax() - padding.top - offset.y - row * (cellSize.y + spacing.y);
    Place(kids[static_cast<size_t>(i)], r, x, top, cellSize.x, cellSize.y);
  }
}

void ContentSizeFitter::Awake() { RectTransform::Of(gameObject()); }

void ContentSizeFitter::Fields(FieldVisitor& v) {
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

void ContentSizeFitter::Fit() {
  RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 parent = rt->laidOutParentSize();
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    float size = mode == FitMode::MinSize ? MinSize(rt, axis) : PreferredSize(rt, axis);
    // sizeDelta is what the size adds to the span between the anchors. To be 260 wide in a parent
    // of 400 with anchors at 0.25 and 0.75, it must be 260 - 200 = 60.
    rt->sizeDelta[axis] = size - parent[axis] * (rt->anchorMax[axis] - rt->anchorMin[axis]);
  }
}

}  // namespace engine::ui
