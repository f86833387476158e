#pragma once
// Makes an enemy projectile a missile the player can shoot down: it bursts where it is hit and
// hurts nobody.
#include "engine/core/Fields.h"
#include "game/enemies/BaseHealth.h"

namespace game {

class ProjectileEnemy;

class ProjectileMisslile : public BaseHealth {
 public:
  float health = 1;
  engine::Ref<engine::Object> explosionEffect;
  engine::Ref<ProjectileEnemy> projectileEnemy;  // beside it on the same object

  void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                  engine::Collider* bodyPart, engine::Object* origin) override;
  // Bursts in the air: stops, hides its body, can be hit no more, goes 1.5 s later.
  void Kill();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
