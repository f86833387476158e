#pragma once
// The interface pass. Layout() places every active canvas's rectangles (layout groups, fitters,
// safe areas, Transform sync); Build() lays out and turns the visible graphics into the frame's
// DrawList2D. The module runs Build at the Render phase; the renderer draws DrawList() after the
// 3D view. Quads are in screen pixels (origin bottom-left): root canvases by sortingOrder, each
// canvas's graphics in hierarchy order (parents before children, siblings in order), so later
// quads lie on top.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine::ui {

class Graphic;
class RectTransform;

class UiSystem {
 public:
  // A graphic reached by the last layout, in draw order (bottom first).
  struct Entry {
    Graphic* graphic;
    RectTransform* rect;  // the graphic's, laid out
    Vec4 clip;            // xmin, ymin, xmax, ymax pixels
    float alpha;          // canvas groups' product
    bool blocksRaycasts;  // no canvas group above turns raycasts off
  };

  static void Layout();
  static void Build();
  // This frame's quads; built on first use in a frame if the Render hook has not run yet.
  static const DrawList2D& DrawList();
  static const std::vector<Entry>& DrawOrder();
  // Lays out the chain of ancestors of rt down to rt (what RectTransform's queries use).
  static void LayoutChain(const RectTransform* rt);
  // Called by the module's hooks.
  static void OnRenderPhase();
  static void Reset();

 private:
  static void BuildOnce();
};

}  // namespace engine::ui
