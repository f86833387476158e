#include "game/enemies/ProjectileEnemy.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/campaign/GameManager.h"
#include "game/enemies/EnemyCover.h"
#include "game/services/AudioManager.h"

namespace game {

void ProjectileEnemy::Init(engine::Vec3 _initPos, engine::Vec3 _targetPos) {
  initPos = _initPos;
  transform().SetPosition(initPos);
  targetPos = _targetPos + 10.0f * DirectionTo(_initPos, _targetPos);
  finishTarget = false;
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
  spent_ = true;
  GameManager* gm = GameManager::Instance.get();
  if (IsExplosive()) {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    explosionEffect->SetActive(true);
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->bombAudio)
      audio->bombAudio->Play();
    speed = 0;
    if (gm) gm->CamShake();
    if (mesh) mesh->SetActive(false);
    if (gm) {
      if (gm->currentGameState == GameManager::GAME_STATE::SHOOTING)
        gm->AddDamageToPlayer(damage);
      else if (gm->currentGameState == GameManager::GAME_STATE::COVER)
        gm->AddDamageToPlayer(damage * 0.2f);
    }
    engine::Object::Destroy(gameObject(), 1.5f);
    return;
  }
  if (bulleHole) engine::Instantiate(bulleHole, transform().position(), transform().rotation());
  if (gm) gm->AddDamageToPlayer(damage);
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
