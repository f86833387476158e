/*
 * Turns one fire request into a routine that makes projectiles over time. FireBullet stores the
 * target, plays the muzzle effects and starts a burst or a volley; both routines call Spawn for
 * each projectile. Spawn creates the object, then lets the running mode, or ProjectileEnemy when
 * there is none, set it flying.
 */
#include "game/enemies/EnemyWeapon.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemyCover.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/hub/ModeHub.h"

namespace game {

void EnemyWeapon::FireBullet(engine::Vec3 target, bool multiGun) {
  // The routines read this field at each spawn, so a new call during a burst also redirects the
  // projectiles still to come.
  currentTarget = target;
  for (auto& fx : gunMuzzle)
    if (fx) fx->Play();
  StartCoroutine(multiGun ? MultiAttack() : SingleAttack());
}

void EnemyWeapon::Spawn(const engine::Vec3& muzzle) {
  engine::Vec3 dir = DirectionTo(transform().position(), currentTarget);
  // A zero direction gives LookRotation nothing to face, so the identity rotation takes its place.
  engine::Quat rot =
      dir == engine::Vec3(0, 0, 0) ? engine::Quat(1, 0, 0, 0) : engine::math::LookRotation(dir);
  engine::Object* bullet = engine::Instantiate(bulletPrefab, muzzle, rot);
  if (!bullet) {
    engine::Log::Error("EnemyWeapon: '" + gameObject()->name + "' cannot make its projectile '" +
                       bulletPrefab.path() + "'");
    return;
  }
  // The running mode flies its own kind; with no mode running, the shared one.
  hub::ModeHub* mode = hub::ModeHub::Current();
  bool flying = mode ? mode->LaunchEnemyProjectile(*bullet, muzzle, currentTarget)
                     : ProjectileEnemy::Launch(*bullet, muzzle, currentTarget);
  if (!flying) {
    engine::Log::Error("EnemyWeapon: projectile '" + bulletPrefab.path() +
                       "' is no projectile of the running mode");
    // A projectile that nothing set flying would stay at the muzzle, so it is removed.
    engine::Object::Destroy(bullet);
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
    // One muzzle per frame: four muzzles spread their volley over four frames.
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
