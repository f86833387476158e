/*
 * Decodes pictures through stb into Image and encodes Image as PNG. Both loaders hand stb's buffer
 * to one shared step that copies, flips and frees it; writing flips a copy, so the caller's
 * picture stays as it was.
 */
#include "engine/render/ImageIO.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine {
namespace {

// stb works top row first; our images keep row 0 at the bottom.
void FlipRows(uint8_t* p, int w, int h) {
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards: with h = 5, rows 0 and 4 then 1 and 3 trade places, and row
  // 2 stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = p + row * static_cast<size_t>(y);
    uint8_t* b = p + row * static_cast<size_t>(h - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

// Takes ownership of data: a non-null buffer is freed whether or not out is filled.
bool Adopt(stbi_uc* data, int w, int h, Image& out) {
  if (!data) return false;
  if (w <= 0 || h <= 0) {
    stbi_image_free(data);
    return false;
  }
  // Counting on from out's own version marks the pixels as changed; its uid stays the same here.
  unsigned version = out.version;
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  FlipRows(out.pixels.data(), w, h);
  out.version = version + 1;
  return true;
}

}  // namespace

bool LoadImageFile(const std::string& file, Image& out) {
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  return Adopt(data, w, h, out);
}

bool LoadImageMemory(const void* data, size_t size, Image& out) {
  // stb takes the length as an int, so larger sizes are refused before the cast.
  if (!data || size == 0 || size > 0x7fffffff) return false;
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size),
                                          &w, &h, &n, 4);
  return Adopt(pixels, w, h, out);
}

bool WritePng(const std::string& file, const Image& image) {
  if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4)
    return false;
  std::vector<uint8_t> top(
      image.pixels.begin(),
      image.pixels.begin() + static_cast<long>(image.width) * image.height * 4);
  FlipRows(top.data(), image.width, image.height);
  return stbi_write_png(file.c_str(), image.width, image.height, 4, top.data(), image.width * 4) !=
         0;
}

}  // namespace engine
