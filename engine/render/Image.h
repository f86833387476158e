#pragma once
// A CPU-side RGBA8 picture (sprites, font atlases, screenshots). The renderer uploads it and
// re-uploads when version changes.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, row 0 at the bottom
  unsigned version = 0;         // bump after changing pixels

  Image() = default;
  // Copies and moves are new pictures to the GPU cache: an address reused by another image must
  // never show the old one's texture.
  Image(const Image& o) : width(o.width), height(o.height), pixels(o.pixels), version(o.version) {}
  Image(Image&& o) noexcept
      : width(o.width), height(o.height), pixels(std::move(o.pixels)), version(o.version) {}
  Image& operator=(const Image& o) {
    if (this != &o) {
      width = o.width;
      height = o.height;
      pixels = o.pixels;
      version = o.version;
      uid_ = NextUid();
    }
    return *this;
  }
  Image& operator=(Image&& o) noexcept {
    if (this != &o) {
      width = o.width;
      height = o.height;
      pixels = std::move(o.pixels);
      version = o.version;
      uid_ = NextUid();
    }
    return *this;
  }

  bool Empty() const { return width <= 0 || height <= 0; }
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    ++version;
  }
  // Pixel access (x right, y up from the bottom row); no bounds check.
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 4];
  }
  // Unique per picture for the life of the program.
  uint64_t uid() const { return uid_; }

 private:
  static uint64_t NextUid() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  uint64_t uid_ = NextUid();
};

}  // namespace engine
