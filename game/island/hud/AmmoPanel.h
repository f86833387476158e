#pragma once
// The look of the ammunition panel, driven by the animation controller beside it: steady in
// "Idle", pulsing red in "ZeroAmmo".
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiImage.h"

namespace game {

class AmmoPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::UiImage> background;
  engine::Color idleColor{0.08f, 0.11f, 0.18f, 0.9f};
  engine::Color emptyColor{0.85f, 0.16f, 0.14f, 0.95f};

  void LateUpdate() override;

  void Fields(engine::FieldVisitor& v) override {
    v("background", background);
    v("idleColor", idleColor);
    v("emptyColor", emptyColor);
  }
};

}  // namespace game
