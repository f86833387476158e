#pragma once
// The bar floating over the player character: hit points (red), the protection of the hat or
// the shield (green), and the icons of the held items. It turns to face the mode's camera.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/LineFill.h"

namespace game {

class PlayerHealthBar : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> greenBar;  // protection fill
  engine::Ref<engine::LineRenderer> redBar;    // hit-point fill
  engine::Ref<engine::Object> hatIcon;         // shown while the hat is held
  engine::Ref<engine::Object> shieldIcon;      // shown while the shield is held

  // value 0..1 of the hit points.
  void UpdateHealth(float value);
  // value 0..1 of the protection.
  void UpdateShied(float value);
  float healthFill() const { return red_.amount(); }
  float shieldFill() const { return green_.amount(); }

  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override {
    v("greenBar", greenBar);
    v("redBar", redBar);
    v("hatIcon", hatIcon);
    v("shieldIcon", shieldIcon);
  }

 private:
  LineFill red_, green_;
};

}  // namespace game
