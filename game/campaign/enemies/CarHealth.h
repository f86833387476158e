#pragma once
// The armed car's hit points: smoke when it is hurt, fire when it is nearly gone, and a wreck
// that stays once it is destroyed.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/enemies/BaseHealth.h"

namespace game {

class CarWithGun;

class CarHealth : public BaseHealth {
 public:
  float health = 0;
  float totalHealth = 0;
  engine::Vec3 hitPosition{0, 0, 0};        // world point of the last hit
  engine::Ref<engine::Object> fxDamage1;    // light damage
  engine::Ref<engine::Object> fxDamage2;    // heavy damage
  engine::Ref<engine::Object> fxDead;       // the wreck
  engine::Ref<engine::Object> carMesh;      // the visible body
  engine::Ref<engine::Object> boxCollider;  // carries the collider the shots hit
  engine::Ref<CarWithGun> carController;

  void Start() override;

  // Light damage at or below 60 %, heavy at or below 30 %, destroyed at 0. Ignored once dead.
  void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                  engine::Collider* bodyPart, engine::Object* origin) override;
  // Dead at once: the car's death bookkeeping, the wreck in place of the body, and this object
  // leaves its parent and is removed 3 s later.
  void Kill();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
