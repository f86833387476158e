/*
 * Flies a bullet to its target and settles the shot on arrival. GetTheCoordinates must be called
 * before the first wait ends, since Fly reads the target only then; Arrived finishes the kill or
 * the miss and destroys the bullet.
 */
#include "game/survival/BulletManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/zombieManager.h"

namespace game {

void BulletManager::Fields(engine::FieldVisitor& v) {
  v("bulletDirection", bulletDirection);
  v("isZombieDeath", isZombieDeath);
}

void BulletManager::GetTheCoordinates(engine::Vec3 BulletDirection, bool isDeath,
                                      zombieManager* Zombie) {
  bulletDirection = BulletDirection;
  isZombieDeath = isDeath;
  currentZombie = Zombie;
}

void BulletManager::Start() { StartCoroutine(Fly()); }

engine::Routine BulletManager::Fly() {
  // Real time: the same tenth of a second at a time scale of 0.1.
  co_await engine::WaitSecondsRealtime{kFirstWait};
  engine::Vec3 from = transform().position();
  engine::Tween flight =
      engine::Tweens::Move(transform(), bulletDirection, kFlight).SetEase(engine::Ease::InSine);
  // The tween runs on game time, so the routine polls it rather than waiting a fixed time.
  co_await engine::WaitUntil{[flight] { return !flight.IsActive(); }};
  Arrived(from);
}

// After a kill, both the controller's time scale and the engine's return to 1, and the camera goes
// back from where the flight began. Otherwise difficulty changes only while the sniper has bullets
// left.
void BulletManager::Arrived(engine::Vec3 from) {
  GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
  PlayerManager* sniper = PlayerManager::PlayerManagerInstance.get();
  if (isZombieDeath) {
    if (currentZombie) currentZombie->ZombieDeath();
    if (gm) gm->timeScaleValue = 1;
    engine::Time::timeScale = 1;
    if (sniper) {
      if (sniper->blood) sniper->blood->transform().SetPosition(bulletDirection);
      sniper->FollowCameraBack(from);
    }
  } else if (sniper && sniper->totalBullet > 0 && gm) {
    gm->SetDifficulty();
  }
  engine::Object::Destroy(gameObject());
}

}  // namespace game
