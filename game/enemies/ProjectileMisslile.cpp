/*
 * Counts damage against a projectile's health and bursts it when that runs out. TakeDamage leads
 * to Kill, which halts the ProjectileEnemy beside it and removes the object after a delay.
 */
#include "game/enemies/ProjectileMisslile.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/hub/ModeHub.h"

namespace game {

void ProjectileMisslile::TakeDamage(engine::Vec3 /*location*/, engine::Vec3 /*direction*/,
                                    float damage, engine::Collider* /*bodyPart*/,
                                    engine::Object* /*origin*/) {
  if (dead) return;
  health -= damage;
  if (health <= 0) Kill();
}

void ProjectileMisslile::Kill() {
  // Kill can also be called directly, so it checks for itself that the burst happens once.
  if (dead) return;
  dead = true;
  if (explosionEffect) explosionEffect->SetActive(true);
  if (hub::ModeHub* mode = hub::ModeHub::Current()) mode->BlastSound();
  if (projectileEnemy) {
    projectileEnemy->speed = 0;
    if (projectileEnemy->mesh) projectileEnemy->mesh->SetActive(false);
  }
  // With its box off, the wreck no longer meets the player during its last 1.5 s.
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  engine::Object::Destroy(gameObject(), 1.5f);
}

void ProjectileMisslile::Fields(engine::FieldVisitor& v) {
  v("health", health);
  v("explosionEffect", explosionEffect);
  v("projectileEnemy", projectileEnemy);
  BaseHealth::Fields(v);
}

}  // namespace game
