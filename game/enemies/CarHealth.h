#pragma once
// The armed car's hit points (partial: the kill that blasts and explosive hits call; damage
// effects and the wreck come with the vehicles).
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/campaign/BaseHealth.h"

namespace game {

class CarHealth : public BaseHealth {
 public:
  float health = 0;
  float totalHealth = 0;

  // Dead at once; the car leaves its parent and is removed 3 s later.
  void Kill() {
    dead = true;
    transform().SetParent(nullptr);
    engine::Object::Destroy(gameObject(), 3);
  }

  void Fields(engine::FieldVisitor& v) override {
    v("health", health);
    v("totalHealth", totalHealth);
    BaseHealth::Fields(v);
  }
};

}  // namespace game
