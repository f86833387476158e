#pragma once
// While firing, turns the character's body smoothly to the level camera's heading; shows the
// crosshair picture at the centre of the screen while the level is being played.
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace game {

class AimController : public engine::Component {
 public:
  engine::Asset<engine::ui::Sprite> crosshair;  // optional
  float aimTurnSmoothing = 0.15f;

  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override {
    v("crosshair", crosshair);
    v("aimTurnSmoothing", aimTurnSmoothing);
  }

  // The crosshair's screen object (made on first need), or null without a picture.
  engine::Object* crosshairObject() const { return crosshairCanvas_.get(); }

 private:
  void ShowCrosshair(bool show);
  engine::Ref<engine::Object> crosshairCanvas_;
};

}  // namespace game
