/*
 * Builds sprites from an image in memory, from a PNG decoded by stb_image, or from shapes drawn
 * with signed distance functions. LoadPng and Generate both hand their picture to FromImage, which
 * covers the whole image; Generate then sets the border. InstallSpriteLoader connects this to
 * Resources, sending paths under Shapes/ to Generate and other paths to a PNG lookup. Pixel rows
 * are stored bottom first, so y grows upwards in the shape formulas too.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "stb_image.h"

namespace engine::ui {

// A rect with x 32 and width 32 in a 128-pixel texture runs from u 0.25 to 0.5. Without pixels to
// divide by, uvMin and uvMax give the full 0 to 1 range.
Vec2 Sprite::uvMin() const {
  if (!texture || texture->Empty()) return {0, 0};
  return {rect.x / texture->width, rect.y / texture->height};
}

Vec2 Sprite::uvMax() const {
  if (!texture || texture->Empty()) return {1, 1};
  return {rect.xMax() / texture->width, rect.yMax() / texture->height};
}

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<engine::Image> image, std::string name) {
  auto s = std::make_shared<Sprite>();
  // The size is read before the image is moved away below. A null image gives an empty rect.
  s->rect = {0, 0, static_cast<float>(image ? image->width : 0),
             static_cast<float>(image ? image->height : 0)};
  s->texture = std::move(image);
  s->name = std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& file) {
  int w = 0, h = 0, n = 0;
  // The final 4 forces four channels whatever the file holds, so a row is w * 4 bytes; n is not
  // needed.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    Log::Error("Sprite '" + file + "' cannot be read: " + (why ? why : "unknown error"));
    return nullptr;
  }
  auto img = std::make_shared<engine::Image>();
  img->Resize(w, h);
  // PNG rows run top-down; ours start at the bottom.
  size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, row 0 of the image comes from row 2 of the file.
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, img->pixels.data() + y * row);
  stbi_image_free(data);
  return FromImage(std::move(img), file);
}

namespace {

// Fills a square white picture whose alpha is the coverage of the shape given by a signed
// distance in pixels (negative inside), evaluated at pixel centres.
std::shared_ptr<engine::Image> Render(int size, const std::function<float(float, float)>& sdf) {
  auto img = std::make_shared<engine::Image>();
  img->Resize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = sdf(x + 0.5f, y + 0.5f);
      // A soft edge one pixel wide: d = -0.5 gives full alpha, 0 gives half and 0.5 gives none.
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      uint8_t* p = &img->pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  return img;
}

// Distance from p to the segment ab. Clamping t keeps the nearest point between the ends, which
// rounds the ends of strokes. The two ends must differ, as their squared distance is the divisor.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a convex polygon given counter-clockwise.
float Polygon(float px, float py, const std::vector<Vec2>& pts) {
  float dist = 1e9f;
  bool inside = true;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    dist = std::min(dist, Segment(px, py, a.x, a.y, b.x, b.y));
    // Negative when the point lies right of the edge from a to b. Inside a counter-clockwise
    // polygon it is left of every edge, so one negative result means outside.
    float cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    if (cross < 0) inside = false;
  }
  return inside ? -dist : dist;
}

}  // namespace

const std::vector<std::string>& Sprite::Shapes() {
  static const std::vector<std::string> names = {"Square",   "Circle",    "Ring", "RoundedRect",
                                                 "Triangle", "Checkmark", "Arrow"};
  return names;
}

std::shared_ptr<Sprite> Sprite::Generate(const std::string& shape) {
  std::shared_ptr<engine::Image> img;
  Vec4 border{0, 0, 0, 0};
  if (shape == "Square") {
    img = Render(8, [](float, float) { return -10.0f; });
  } else if (shape == "Circle") {
    img = Render(128, [](float x, float y) { return std::hypot(x - 64, y - 64) - 63; });
  } else if (shape == "Ring") {
    // Distance from a circle of radius 55, less 8: the band covers radii 47 to 63.
    img = Render(128,
                 [](float x, float y) { return std::fabs(std::hypot(x - 64, y - 64) - 55) - 8; });
  } else if (shape == "RoundedRect") {
    // Corner radius 20 in a 64 square; sliced images keep the 24-pixel edges.
    img = Render(64, [](float x, float y) {
      // Measured from an inner square of half-size 12, then grown by 20. At (63.5, 32) the result
      // is 19.5 - 20 = -0.5, just opaque; at (63.5, 63.5) it is about 7.6, so the corner is clear.
      float qx = std::fabs(x - 32) - (32 - 20), qy = std::fabs(y - 32) - (32 - 20);
      float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      return outside + std::min(std::max(qx, qy), 0.0f) - 20;
    });
    border = {24, 24, 24, 24};
  } else if (shape == "Triangle") {
    img = Render(128, [](float x, float y) {
      return Polygon(x, y, {{4, 8}, {124, 8}, {64, 120}});
    });
  } else if (shape == "Checkmark") {
    img = Render(128, [](float x, float y) {
      // The smaller distance joins both strokes; subtracting 11 makes them 22 pixels wide.
      float d = std::min(Segment(x, y, 18, 66, 50, 30), Segment(x, y, 50, 30, 110, 100));
      return d - 11;
    });
  } else if (shape == "Arrow") {
    img = Render(64, [](float x, float y) {
      float d = std::min(Segment(x, y, 14, 42, 32, 22), Segment(x, y, 32, 22, 50, 42));
      return d - 5;
    });
  } else {
    return nullptr;
  }
  auto s = FromImage(img, "Shapes/" + shape);
  s->border = border;
  return s;
}

void InstallSpriteLoader() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
    const std::string prefix = "Shapes/";
    if (path.rfind(prefix, 0) == 0) {
      auto s = Sprite::Generate(path.substr(prefix.size()));
      if (!s) Log::Error("Sprite '" + path + "': no such generated shape");
      return s;
    }
    std::string file = Resources::FindFile(path, {".png"});
    if (file.empty()) {
      Log::Error("Sprite '" + path + "' not found");
      return nullptr;
    }
    auto s = Sprite::LoadPng(file);
    // LoadPng names the sprite after the file; the resource path replaces that, matching the
    // naming of generated shapes.
    if (s) s->name = path;
    return s;
  });
}

}  // namespace engine::ui
