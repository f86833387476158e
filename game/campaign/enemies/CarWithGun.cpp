/*
 * Runs the car's attack cycle on frame time and takes the car out of its wave when it is
 * destroyed. Update waits in Reload, fires on the way into Shoot, waits there and goes back, using
 * the two durations Setup copies from the weapon. Dead moves to Die, which Update does not handle,
 * so the cycle stops.
 */
#include "game/campaign/enemies/CarWithGun.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/services/AudioManager.h"

namespace game {
namespace {

engine::Transform* PlayerTransform() {
  GameManager* gm = GameManager::Instance.get();
  return gm && gm->player ? &gm->player->transform() : nullptr;
}

}  // namespace

void CarWithGun::Start() { Setup(); }

void CarWithGun::Init() { Setup(); }

void CarWithGun::Setup() {
  if (enemyWeapon) {
    timeReloadMax = enemyWeapon->timeReload;
    timeShooting = enemyWeapon->shootTimeLenght;
  }
  currentState = ENEMY_STATE::Reload;
  FacePlayer();
}

void CarWithGun::FacePlayer() {
  engine::Transform* player = PlayerTransform();
  if (!player) return;
  engine::Vec3 d = player->position() - transform().position();
  // Too close to have a direction: keep the current heading.
  if (glm::length(d) <= 0.00001f) return;
  // The height difference stays in the direction, so the car also tilts towards a player above or
  // below it.
  transform().SetRotation(engine::math::LookRotation(glm::normalize(d)));
}

void CarWithGun::Update() {
  const float dt = engine::Time::deltaTime;
  switch (currentState) {
    case ENEMY_STATE::Reload:
      // With a reload of 2 s and a shot length of 1 s the car fires about every 3 s.
      timerToReload += dt;
      if (timerToReload >= timeReloadMax) {
        timerToReload = 0;
        FacePlayer();
        // Without a player or a weapon the shot is skipped, but the cycle still moves on.
        if (engine::Transform* player = PlayerTransform(); player && enemyWeapon)
          enemyWeapon->FireBullet(player->position() + engine::Vec3(0, 1.65f, 0), false);
        currentState = ENEMY_STATE::Shoot;
      }
      break;
    case ENEMY_STATE::Shoot:
      timerToShoot += dt;
      if (timerToShoot >= timeShooting) {
        timerToShoot = 0;
        currentState = ENEMY_STATE::Reload;
      }
      break;
    default:
      break;
  }
}

void CarWithGun::Dead() {
  if (currentState == ENEMY_STATE::Die) return;
  currentState = ENEMY_STATE::Die;
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->carBomb)
    audio->carBomb->Play();
  if (carFx)
    if (engine::Object* fx =
            engine::Instantiate(carFx, transform().position(), transform().rotation()))
      engine::Object::Destroy(fx, 2);
  GameManager* gm = GameManager::Instance.get();
  GameLevelData* level = gm ? gm->levelData.get() : nullptr;
  if (!level) return;
  auto& list = level->enemyControlList;
  auto it = std::find(list.begin(), list.end(), this);
  // A car that never joined a wave has no count to give back.
  if (it == list.end()) return;
  list.erase(it);
  level->currentEnemyInSegment -= 1;
  gm->UpdateEnemiesStatus();
  // Enemies removed elsewhere leave null references; left in, they would keep the list from being
  // empty and hold back the next wave.
  std::erase_if(list, [](const engine::Ref<EnemyBase>& e) { return !e; });
  if (list.empty()) level->ActiveNextWave();
}

void CarWithGun::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("carFx", carFx);
}

}  // namespace game
