#pragma once
// What the screen tests look for beside the screenshot helpers (GameShot.h): rectangles that stay
// inside or clear of each other, the script a character belongs to, and the menu's red.
#include <cstdint>

#include "engine/ui/RectTransform.h"
#include "tests/support/GameShot.h"

namespace testing_support {

inline bool Red(const uint8_t* p) { return p[0] > 180 && p[1] < 110 && p[2] < 110; }

// Within half a pixel.
inline bool Inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
  return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
         inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}
inline bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

inline bool IsLatin(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsFarsi(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace testing_support
