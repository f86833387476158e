#pragma once
// Builds a radial gradient picture when its scene starts: centerColor in the middle fading to
// edgeColor at the corners. The picture is shown on `im` when one is set.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Image.h"
#include "engine/ui/UiImage.h"

namespace game {

class RadialGradientGenerator : public engine::Component {
 public:
  int textureWidth = 256;
  int textureHeight = 256;
  engine::Color centerColor{1, 1, 1, 1};
  engine::Color edgeColor{0, 0, 0, 1};
  engine::Ref<engine::ui::UiImage> im;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  // The picture for the current fields (width and height at least 1).
  std::shared_ptr<engine::Image> Build() const;
  const std::shared_ptr<engine::Image>& texture() const { return texture_; }

 private:
  std::shared_ptr<engine::Image> texture_;
};

}  // namespace game
