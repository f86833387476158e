#pragma once
// An enemy's gun: a burst of projectiles from one muzzle, or a volley with one projectile from
// each of several muzzles. The running mode sets each projectile going as its own kind.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class EnemyWeapon : public engine::Component {
 public:
  float timeReload = 1;       // copied into the behaviour's timeReloadMax at Init
  float shootTimeLenght = 1;  // copied into the behaviour's timeShooting at Init
  engine::Prefab bulletPrefab;
  int totalBulletsInRay = 1;    // projectiles per single attack
  float bulletFireRate = 0.1f;  // pause between them
  engine::Ref<engine::Transform> gunFirePos;
  engine::Ref<engine::AudioSource> gunAudio;
  std::vector<engine::Ref<engine::ParticleSystem>> gunMuzzle;  // may be empty
  engine::Vec3 currentTarget{0, 0, 0};
  std::vector<engine::Ref<engine::Transform>> multiGunFirePos;  // one projectile each

  // Fires at target: a volley from every multiGunFirePos, or a burst from gunFirePos.
  void FireBullet(engine::Vec3 target, bool multiGun);

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine SingleAttack();
  engine::Routine MultiAttack();
  // One projectile from the muzzle towards currentTarget, set going by the running mode.
  void Spawn(const engine::Vec3& muzzle);
};

}  // namespace game
