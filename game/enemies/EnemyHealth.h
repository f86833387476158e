#pragma once
// Enemy hit points (partial: the hit, kill and life-bar handling come with the weapons).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/campaign/BaseHealth.h"
#include "game/enemies/EnemyBase.h"

namespace game {

class EnemyHealth : public BaseHealth {
 public:
  float health = 0;
  float totalHealth = 0;  // written by wave creation before InitHP

  // Full health again.
  void InitHP() {
    dead = false;
    health = totalHealth;
  }

  // Blasts kill outright, whatever the hit points; the body goes 3 s later.
  void ExplosionKill() {
    dead = true;
    health = 0;
    if (EnemyBase* e = GetComponent<EnemyBase>()) e->Dead();
    engine::Object::Destroy(gameObject(), 3);
  }

  void Fields(engine::FieldVisitor& v) override {
    v("health", health);
    v("totalHealth", totalHealth);
    BaseHealth::Fields(v);
  }
};

}  // namespace game
