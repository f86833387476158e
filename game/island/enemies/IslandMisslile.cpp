/*
 * Subtracts damage until the missile's health is gone, then bursts it once: through the bullet
 * beside it when there is one, otherwise by its own effect and timed removal.
 */
#include "game/island/enemies/IslandMisslile.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/island/enemies/IslandEnemyBullet.h"

namespace game {

void IslandMisslile::Fields(engine::FieldVisitor& v) {
  v("health", health);
  v("explosionEffect", explosionEffect);
  v("projectileEnemy", projectileEnemy);
  BaseHealth::Fields(v);
}

void IslandMisslile::TakeDamage(engine::Vec3 /*location*/, engine::Vec3 /*direction*/, float damage,
                                engine::Collider* /*bodyPart*/, engine::Object* /*origin*/) {
  if (dead) return;
  health -= damage;
  // A hit that takes health exactly to 0 already bursts it: 1 less 1 fails this test.
  if (health > 0) return;
  dead = true;
  if (projectileEnemy) {
    projectileEnemy->Explode();
    return;
  }
  if (explosionEffect) explosionEffect->SetActive(true);
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  engine::Object::Destroy(gameObject(), 1.5f);
}

}  // namespace game
