#pragma once
// Automatic layout, applied by the layout pass before an object's children are placed:
// HorizontalLayoutGroup / VerticalLayoutGroup stack the active children in sibling order,
// GridLayoutGroup puts them in cells, ContentSizeFitter resizes its own rectangle to the
// preferred size of its layout group or text, LayoutElement overrides a child's sizes.
// Controlled children are re-anchored to the top-left corner of the group.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  void Fields(FieldVisitor& v);
};

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;  // -1: unset
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  void Fields(FieldVisitor& v) override;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  void Awake() override;
  void Fields(FieldVisitor& v) override;
  // Places the children inside rect (this object's local rectangle).
  virtual void Arrange(const Rect& rect) = 0;
  // Preferred size of the content along an axis (0 x, 1 y), padding included.
  virtual float Preferred(int axis) = 0;

 protected:
  std::vector<RectTransform*> Children() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;
  void Fields(FieldVisitor& v) override;
  void Arrange(const Rect& rect) override;
  float Preferred(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void Fields(FieldVisitor& v) override;
  void Arrange(const Rect& rect) override;
  float Preferred(int axis) override;

 private:
  void Grid(float width, int count, int& cols, int& rows) const;
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Awake() override;
  void Fields(FieldVisitor& v) override;
  // Sets this object's size along the fitted axes.
  void Fit();
};

// The size a rectangle asks of a layout along an axis (0 x, 1 y): a LayoutElement's preference,
// else its layout group's, else its text's, else its current size.
float PreferredSize(RectTransform* rt, int axis);
float MinSize(RectTransform* rt, int axis);

}  // namespace engine::ui
