#pragma once
// Sprites: a picture (or part of one) for images. Resource paths name a PNG under assets/
// ("Avatars/avatar3", "ui/Coin") or a generated shape ("Shapes/Circle", see Sprite::Shapes()).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct Sprite {
  std::shared_ptr<engine::Image> texture;
  Rect rect;                // pixels of texture this sprite uses
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top pixels kept unscaled by sliced images
  std::string name;

  Vec2 size() const { return rect.size(); }
  Vec2 uvMin() const;
  Vec2 uvMax() const;

  // The whole picture.
  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<engine::Image> image,
                                           std::string name = "");
  // Reads a PNG (any channel count, stored as RGBA8). Null and a log line on failure.
  static std::shared_ptr<Sprite> LoadPng(const std::string& file);
  // A generated white shape, tinted by the image colour; null for an unknown name.
  static std::shared_ptr<Sprite> Generate(const std::string& shape);
  // Names Generate knows: Square, Circle, Ring, RoundedRect (sliced), Triangle, Checkmark, Arrow.
  static const std::vector<std::string>& Shapes();
};

// Registers the Sprite resource loader (idempotent).
void InstallSpriteLoader();

}  // namespace engine::ui
