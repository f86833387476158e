#pragma once
// The root of an interface: a canvas drawn over the 3D view, scaled from its reference
// resolution to the window. Also the pieces that act on a whole subtree: CanvasGroup (alpha,
// interactable, raycasts), RectMask2D (clips descendants to a rectangle) and the safe area.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  // Both screen-space modes draw over the 3D view.
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher draws on top (and is hit first); ties keep creation order.
  int sortingOrder = 0;
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  // 0 matches the width, 1 the height; blended in log space between.
  float matchWidthOrHeight = 0.5f;
  // Used by ConstantPixelSize.
  float scaleFactor = 1;

  Canvas();
  ~Canvas() override;
  void Awake() override;
  void Fields(FieldVisitor& v) override;

  // Canvas units to pixels for a screen of this size.
  float ScaleFor(Vec2 screen) const;
  // For the current screen.
  float scale() const;
  // No canvas above this one.
  bool isRootCanvas() const;
  // Every canvas alive, in creation order.
  static const std::vector<Canvas*>& All();
  // Creation order, for stable sorting.
  unsigned long long serial() const { return serial_; }

 private:
  unsigned long long serial_;
};

// Multiplies the alpha of everything below and can make it non-interactive or transparent to
// the pointer.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void Fields(FieldVisitor& v) override;
};

// Clips the graphics below it (drawing and hit tests) to its rectangle, shrunk by padding
// (left, bottom, right, top).
class RectMask2D : public Component {
 public:
  Vec4 padding{0, 0, 0, 0};
  void Awake() override;
  void Fields(FieldVisitor& v) override;
};

// The screen's safe area in pixels (origin bottom-left). On the desktop it is the whole window
// unless set (tests, a phone backend).
class SafeArea {
 public:
  static Rect Current();
  static void Set(const Rect& pixels);
  static void Clear();
  // Anchors rt to the safe area (its parent's rectangle must span the screen) with zero offsets.
  static void Fit(RectTransform* rt);
};

// Keeps its rectangle on the safe area, following changes of the area or the window.
class SafeAreaFitter : public Component {
 public:
  void Awake() override;
};

}  // namespace engine::ui
