/*
 * Computes a gradient pixel by pixel from the distance to the middle; Start keeps the result in
 * texture_ and shows it as a sprite.
 */
#include "game/menu/RadialGradientGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Sprite.h"

namespace game {

void RadialGradientGenerator::Fields(engine::FieldVisitor& v) {
  v("textureWidth", textureWidth);
  v("textureHeight", textureHeight);
  v("centerColor", centerColor);
  v("edgeColor", edgeColor);
  v("im", im);
}

std::shared_ptr<engine::Image> RadialGradientGenerator::Build() const {
  // Kept to a sane size: content may ask for anything.
  int w = std::clamp(textureWidth, 1, 4096), h = std::clamp(textureHeight, 1, 4096);
  auto image = std::make_shared<engine::Image>();
  image->Resize(w, h);
  int cx = w / 2, cy = h / 2;
  // The radius reaches from the middle to a corner: 256 x 256 gives 128 and 128, so about 181.
  float r = std::sqrt(static_cast<float>(cx * cx + cy * cy));
  auto byte = [](float v) {
    // Clamping comes first so that a colour outside 0 to 1 cannot wrap around in the byte; 0.5
    // becomes 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      float dx = static_cast<float>(j - cx), dy = static_cast<float>(i - cy);
      // A 1 x 1 picture has radius 0 and takes centerColor instead of dividing by zero.
      float d = r > 0 ? std::min(std::sqrt(dx * dx + dy * dy) / r, 1.0f) : 0.0f;
      engine::Color c{centerColor.r + (edgeColor.r - centerColor.r) * d,
                      centerColor.g + (edgeColor.g - centerColor.g) * d,
                      centerColor.b + (edgeColor.b - centerColor.b) * d,
                      centerColor.a + (edgeColor.a - centerColor.a) * d};
      uint8_t* p = image->At(j, i);
      p[0] = byte(c.r);
      p[1] = byte(c.g);
      p[2] = byte(c.b);
      p[3] = byte(c.a);
    }
  ++image->version;
  return image;
}

void RadialGradientGenerator::Start() {
  texture_ = Build();
  if (im) im->SetSprite(engine::ui::Sprite::FromImage(texture_, "RadialGradient"));
}

}  // namespace game
