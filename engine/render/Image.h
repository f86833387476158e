#pragma once
// A CPU-side RGBA8 picture (sprites, font atlases, screenshots). The renderer uploads it and
// re-uploads when version changes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, row 0 at the bottom
  unsigned version = 0;         // bump after changing pixels
  bool Empty() const { return width <= 0 || height <= 0; }
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    ++version;
  }
};

}  // namespace engine
