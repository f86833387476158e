#include "game/enemies/EnemyWeapon.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemyCover.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/services/GameModeManager.h"

namespace game {
namespace {

using Mode = GameModeManager::GameMode;

Mode CurrentMode() {
  GameModeManager* m = GameModeManager::Instance.get();
  return m ? m->currentGameMode : Mode::levels;
}

}  // namespace

void EnemyWeapon::FireBullet(engine::Vec3 target, bool multiGun) {
  currentTarget = target;
  for (auto& fx : gunMuzzle)
    if (fx) fx->Play();
  StartCoroutine(multiGun ? MultiAttack() : SingleAttack());
}

void EnemyWeapon::Spawn(const engine::Vec3& muzzle) {
  engine::Vec3 dir = DirectionTo(transform().position(), currentTarget);
  engine::Quat rot =
      dir == engine::Vec3(0, 0, 0) ? engine::Quat(1, 0, 0, 0) : engine::math::LookRotation(dir);
  engine::Object* bullet = engine::Instantiate(bulletPrefab, muzzle, rot);
  if (!bullet) {
    engine::Log::Error("EnemyWeapon: '" + gameObject()->name + "' cannot make its projectile '" +
                       bulletPrefab.path() + "'");
    return;
  }
  switch (CurrentMode()) {
    case Mode::levels:
      if (auto* p = bullet->GetComponent<ProjectileEnemy>()) {
        p->Init(muzzle, currentTarget);
      } else {
        engine::Log::Error("EnemyWeapon: projectile '" + bulletPrefab.path() +
                           "' has no ProjectileEnemy");
        engine::Object::Destroy(bullet);
      }
      break;
    case Mode::island:
      // The island's bullets come with the island enemies; until then nothing flies.
      engine::Log::Warning("EnemyWeapon: no island bullet for '" + bulletPrefab.path() + "'");
      engine::Object::Destroy(bullet);
      break;
    case Mode::hunter:
      break;
  }
}

engine::Routine EnemyWeapon::SingleAttack() {
  for (int i = 0; i < totalBulletsInRay; ++i) {
    if (gunFirePos) Spawn(gunFirePos->position());
    co_await engine::WaitSeconds{bulletFireRate};
    if (gunAudio) gunAudio->Play();
  }
}

engine::Routine EnemyWeapon::MultiAttack() {
  for (size_t i = 0; i < multiGunFirePos.size(); ++i) {
    if (multiGunFirePos[i]) Spawn(multiGunFirePos[i]->position());
    co_await engine::NextFrame{};
    if (gunAudio) gunAudio->Play();
  }
}

void EnemyWeapon::Fields(engine::FieldVisitor& v) {
  v("timeReload", timeReload);
  v("shootTimeLenght", shootTimeLenght);
  v("bulletPrefab", bulletPrefab);
  v("totalBulletsInRay", totalBulletsInRay);
  v("bulletFireRate", bulletFireRate);
  v("gunFirePos", gunFirePos);
  v("gunAudio", gunAudio);
  v("gunMuzzle", gunMuzzle);
  v("currentTarget", currentTarget);
  v("multiGunFirePos", multiGunFirePos);
}

}  // namespace game
