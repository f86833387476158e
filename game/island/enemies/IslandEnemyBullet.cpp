/*
 * Flies an enemy projectile in a straight line and ends it on arrival or on its first counted
 * contact. Launch or Init sets the path, Update moves it, and OnTriggerEnter either bursts it
 * through Explode or leaves a mark, then damages the player if that is what it touched.
 */
#include "game/island/enemies/IslandEnemyBullet.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/EnemyCover.h"
#include "game/island/IslandGameManager.h"
#include "game/services/AudioManager.h"

namespace game {

void IslandEnemyBullet::Fields(engine::FieldVisitor& v) {
  v("speed", speed);
  v("damage", damage);
  v("initPos", initPos);
  v("targetPos", targetPos);
  v("bulleHole", bulleHole);
  v("explosionEffect", explosionEffect);
  v("mesh", mesh);
  v("finishTarget", finishTarget);
}

void IslandEnemyBullet::Init(engine::Vec3 from, engine::Vec3 to) {
  initPos = from;
  transform().SetPosition(initPos);
  // The end lies past the aimed point, so the projectile passes through that point instead of
  // stopping there.
  targetPos = to + kOvershoot * DirectionTo(from, to);
  finishTarget = false;
}

bool IslandEnemyBullet::Launch(engine::Object& projectile, engine::Vec3 from, engine::Vec3 to) {
  auto* b = projectile.GetComponent<IslandEnemyBullet>();
  if (b) b->Init(from, to);
  // False tells the caller that the object has no such component and was not launched.
  return b != nullptr;
}

void IslandEnemyBullet::Update() {
  transform().SetPosition(engine::math::MoveTowards(transform().position(), targetPos,
                                                    speed * engine::Time::deltaTime));
  if (!finishTarget && engine::math::Distance(transform().position(), targetPos) <= kArrived) {
    finishTarget = true;
    engine::Object::Destroy(gameObject());
  }
}

void IslandEnemyBullet::Explode() {
  spent_ = true;
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  if (explosionEffect) explosionEffect->SetActive(true);
  // The object outlives the hit by kBurstLife so the effect can show; zero speed holds it in place
  // meanwhile.
  speed = 0;
  if (mesh) mesh->SetActive(false);
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->bombAudio)
    audio->bombAudio->Play();
  engine::Object::Destroy(gameObject(), kBurstLife);
}

void IslandEnemyBullet::OnTriggerEnter(engine::Collider* other) {
  // spent_ limits a projectile to one contact, so overlapping several colliders cannot damage the
  // player twice.
  if (spent_ || !other) return;
  engine::Object* o = other->gameObject();
  if (o->CompareTag("IgnoreRay")) return;
  bool player = o->CompareTag("Player");
  if (explosionEffect) {
    Explode();
  } else {
    spent_ = true;
    if (bulleHole) engine::Instantiate(bulleHole, transform().position(), transform().rotation());
    engine::Object::Destroy(gameObject());
  }
  if (player)
    if (IslandGameManager* gm = IslandGameManager::Instance.get()) gm->PlayerDamage(damage);
}

}  // namespace game
