#pragma once
// Enemy hit points (partial: the hit, kill and life-bar handling come with the weapons).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class EnemyHealth : public engine::Component {
 public:
  float health = 0;
  float totalHealth = 0;  // written by wave creation before InitHP
  bool dead = false;

  // Full health again.
  void InitHP() {
    dead = false;
    health = totalHealth;
  }

  void Fields(engine::FieldVisitor& v) override {
    v("health", health);
    v("totalHealth", totalHealth);
    v("dead", dead);
  }
};

}  // namespace game
