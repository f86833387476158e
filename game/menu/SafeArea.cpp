/*
 * Converts the safe area's edges from pixels to anchors, and leaves the anchors alone while the
 * screen has no size.
 */
#include "game/menu/SafeArea.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace game {

void SafeArea::Awake() { Apply(); }

void SafeArea::Apply() {
  engine::Vec2 screen = engine::Input::screenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  engine::ui::Rect safe = engine::ui::SafeArea::Current();
  for (auto& r : SafeRects) {
    if (!r) continue;
    // On a 2000-pixel-wide screen, a left edge at 100 gives 0.05.
    r->anchorMin = {safe.xMin() / screen.x, safe.yMin() / screen.y};
    r->anchorMax = {safe.xMax() / screen.x, safe.yMax() / screen.y};
  }
}

}  // namespace game
