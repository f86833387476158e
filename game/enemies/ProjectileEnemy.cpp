/*
 * Moves a projectile in a straight line until it reaches its end point or touches the player.
 * Launch finds the component and calls Init, Update flies it, and OnTriggerEnter ends the flight
 * as a blast or a plain hit. Speed, the end point and spent_ are the state these share.
 */
#include "game/enemies/ProjectileEnemy.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/EnemyCover.h"
#include "game/hub/ModeHub.h"

namespace game {

void ProjectileEnemy::Init(engine::Vec3 _initPos, engine::Vec3 _targetPos) {
  initPos = _initPos;
  transform().SetPosition(initPos);
  // Flying on past the aim point lets a shot miss a player who moved. From (0,0,0) to (0,0,5) the
  // end is (0,0,15), which takes 0.75 s at speed 20.
  targetPos = _targetPos + 10.0f * DirectionTo(_initPos, _targetPos);
  finishTarget = false;
}

bool ProjectileEnemy::Launch(engine::Object& projectile, engine::Vec3 from, engine::Vec3 to) {
  auto* p = projectile.GetComponent<ProjectileEnemy>();
  if (p) p->Init(from, to);
  return p != nullptr;
}

void ProjectileEnemy::Update() {
  transform().SetPosition(engine::math::MoveTowards(transform().position(), targetPos,
                                                    speed * engine::Time::deltaTime));
  if (engine::math::Distance(transform().position(), targetPos) <= 0.05f && !finishTarget) {
    finishTarget = true;
    engine::Object::Destroy(gameObject());
  }
}

void ProjectileEnemy::OnTriggerEnter(engine::Collider* other) {
  if (spent_ || !other || !other->CompareTag("Player")) return;
  // An exploded shell stays in the scene for another 1.5 s, so without this mark a second contact
  // could hurt the player again.
  spent_ = true;
  hub::ModeHub* mode = hub::ModeHub::Current();
  if (IsExplosive()) {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    explosionEffect->SetActive(true);
    if (mode) mode->BlastSound();
    // Zero speed makes the step in Update zero, which holds the blast where it happened.
    speed = 0;
    if (mode) mode->CamShake();
    if (mesh) mesh->SetActive(false);
    // All of the blast on a player up and shooting, a fifth in cover, none elsewhere.
    using Exposure = hub::ModeHub::Exposure;
    // With no mode the exposure is none, so the branches below use mode only when it exists. With
    // damage 10, a player in cover takes 2.
    Exposure exposure = mode ? mode->PlayerExposure() : Exposure::none;
    if (exposure == Exposure::open)
      mode->PlayerHit(damage);
    else if (exposure == Exposure::cover)
      mode->PlayerHit(damage * 0.2f);
    engine::Object::Destroy(gameObject(), 1.5f);
    return;
  }
  if (bulleHole) engine::Instantiate(bulleHole, transform().position(), transform().rotation());
  if (mode) mode->PlayerHit(damage);
  engine::Object::Destroy(gameObject());
}

void ProjectileEnemy::Fields(engine::FieldVisitor& v) {
  v("speed", speed);
  v("damage", damage);
  v("initPos", initPos);
  v("targetPos", targetPos);
  v("bulleHole", bulleHole);
  v("explosionEffect", explosionEffect);
  v("mesh", mesh);
  v("finishTarget", finishTarget);
}

}  // namespace game
