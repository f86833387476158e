#pragma once
// Makes an island projectile a missile the machine gun can bring down: shot to pieces it bursts
// where it is and hurts nobody.
#include "engine/core/Fields.h"
#include "game/enemies/BaseHealth.h"

namespace game {

class IslandEnemyBullet;

class IslandMisslile : public BaseHealth {
 public:
  float health = 1;
  engine::Ref<engine::Object> explosionEffect;
  engine::Ref<IslandEnemyBullet> projectileEnemy;  // beside it on the same missile

  void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                  engine::Collider* bodyPart, engine::Object* origin) override;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
