#pragma once
// What the screen tests look for: pixel classes of the game's palette, the game executable for
// headless screenshots, rectangles that stay inside or clear of each other, and the script a
// character belongs to.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

// A pixel class test on RGBA.
using Pixel = bool (*)(const uint8_t*);
inline bool Gold(const uint8_t* p) { return p[0] > 200 && p[1] > 140 && p[2] < 90; }
inline bool Green(const uint8_t* p) { return p[1] > 150 && p[0] < 110 && p[2] < 130; }
inline bool Red(const uint8_t* p) { return p[0] > 180 && p[1] < 110 && p[2] < 110; }
inline bool Blue(const uint8_t* p) { return p[2] > 180 && p[0] < 110 && p[1] > 90 && p[1] < 160; }
inline bool White(const uint8_t* p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; }
inline bool Dark(const uint8_t* p) { return p[0] < 60 && p[1] < 70 && p[2] < 90; }

// Share of the pixels of rectangle r (x, y, w, h; origin bottom-left) that pass the test.
inline float Coverage(const engine::Image& image, const float r[4], Pixel test) {
  int x0 = std::max(0, int(r[0])), y0 = std::max(0, int(r[1]));
  int x1 = std::min(image.width, int(r[0] + r[2])), y1 = std::min(image.height, int(r[1] + r[3]));
  int hit = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) hit += test(image.At(x, y));
  return all ? float(hit) / float(all) : 0;
}

// The game executable: IRONPOST_BIN, else app/ironpost of the build directory ctest runs in.
inline std::string GameBinary() {
  if (const char* env = std::getenv("IRONPOST_BIN")) return env;
  return std::filesystem::exists("app/ironpost") ? "app/ironpost" : "";
}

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
