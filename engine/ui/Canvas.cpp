/*
 * Tracks live canvases, turns the screen size into a canvas scale, and holds one process-wide safe
 * area that rectangles can be anchored to. Scale and safe area are worked out from
 * Input::screenSize() on each call, so a window resize needs no invalidation here. Anchors written
 * by Fit are a snapshot and stay until it runs again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine::ui {
namespace {
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> all;
  return all;
}
unsigned long long g_canvasSerial = 0;
std::optional<Rect> g_safeArea;
}  // namespace

Canvas::Canvas() : serial_(++g_canvasSerial) { Canvases().push_back(this); }

// Erasing keeps the remaining canvases in creation order.
Canvas::~Canvas() { std::erase(Canvases(), this); }

// A live reference: creating or destroying a canvas while iterating it invalidates the iterators.
const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::Fields(FieldVisitor& v) {
  v("renderMode", renderMode);
  v("sortingOrder", sortingOrder);
  v("uiScaleMode", uiScaleMode);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("scaleFactor", scaleFactor);
}

float Canvas::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  // Blending in log space keeps 2x wider and 2x taller symmetric.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With reference 1920x1080, screen 3840x1080 and t 0.5, w is 1 and h is 0, giving 2^0.5, about
  // 1.41.
  return std::exp2(w + (h - w) * t);
}

float Canvas::scale() const { return ScaleFor(Input::screenSize()); }

// The walk starts at the parent, so this canvas does not count itself.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

void CanvasGroup::Fields(FieldVisitor& v) {
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
  v("ignoreParentGroups", ignoreParentGroups);
}

void RectMask2D::Awake() { RectTransform::Of(gameObject()); }

void RectMask2D::Fields(FieldVisitor& v) { v("padding", padding); }

Rect SafeArea::Current() {
  Vec2 screen = Input::screenSize();
  Rect whole{0, 0, screen.x, screen.y};
  if (!g_safeArea) return whole;
  // Never outside the window.
  Vec2 lo = glm::clamp(g_safeArea->min(), whole.min(), whole.max());
  // Using lo as the lower bound keeps hi from falling below it; an area wholly outside collapses
  // to zero size at the window's edge.
  Vec2 hi = glm::clamp(g_safeArea->max(), lo, whole.max());
  return Rect::MinMax(lo, hi);
}

void SafeArea::Set(const Rect& pixels) { g_safeArea = pixels; }

void SafeArea::Clear() { g_safeArea.reset(); }

void SafeArea::Fit(RectTransform* rt) {
  if (!rt) return;
  Vec2 screen = Input::screenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  Rect s = Current();
  // Pixels become parent fractions: y from 100 to 1900 on a 2000-pixel-high screen gives anchors
  // 0.05 and 0.95.
  rt->anchorMin = s.min() / screen;
  rt->anchorMax = s.max() / screen;
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {0, 0};
}

void SafeAreaFitter::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine::ui
