/*
 * Keeps the car's health pool and carries out its destruction. TakeDamage lowers the pool filled
 * at Start and switches the damage effects by the share left. At zero Kill tells the controller
 * first, then hides the body and its effects and shows the wreck.
 */
#include "game/campaign/enemies/CarHealth.h"

#include "engine/physics/Collider.h"
#include "game/campaign/enemies/CarWithGun.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::Object>& o, bool show) {
  if (o && o->activeSelf() != show) o->SetActive(show);
}

}  // namespace

void CarHealth::Start() { health = totalHealth; }

void CarHealth::TakeDamage(engine::Vec3 location, engine::Vec3 /*direction*/, float damage,
                           engine::Collider* /*bodyPart*/, engine::Object* /*origin*/) {
  if (dead) return;
  hitPosition = location;
  health -= damage;
  // Tested from the lowest limit up, so one hit can skip a stage: with a total of 100, a hit of 75
  // leaves 25 and shows fxDamage2 directly.
  if (health <= 0) {
    Kill();
  } else if (health <= 0.3f * totalHealth) {
    Show(fxDamage1, false);
    Show(fxDamage2, true);
  } else if (health <= 0.6f * totalHealth) {
    Show(fxDamage1, true);
  }
}

void CarHealth::Kill() {
  if (dead) return;
  dead = true;
  if (carController) carController->Dead();
  Show(fxDamage1, false);
  Show(fxDamage2, false);
  Show(carMesh, false);
  Show(fxDead, true);
  if (boxCollider)
    if (auto* c = boxCollider->GetComponent<engine::Collider>()) c->SetEnabled(false);
  transform().SetParent(nullptr);
  engine::Object::Destroy(gameObject(), 3);
}

void CarHealth::Fields(engine::FieldVisitor& v) {
  v("health", health);
  v("totalHealth", totalHealth);
  v("hitPosition", hitPosition);
  v("fxDamage1", fxDamage1);
  v("fxDamage2", fxDamage2);
  v("fxDead", fxDead);
  v("carMesh", carMesh);
  v("boxCollider", boxCollider);
  v("carController", carController);
  BaseHealth::Fields(v);
}

}  // namespace game
