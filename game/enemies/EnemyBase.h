#pragma once
// Base of every campaign and island enemy. Its own operations do nothing; subclasses override.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class EnemyHealth;

class EnemyBase : public engine::Component {
 public:
  enum class ENEMY_TYPE : int {
    None = 0,
    Soldier = 1,
    Sniper = 2,
    Fire = 3,
    Rocket = 4,
    Jeep = 5,
    Car = 6,
    CarWithGun = 7,
    Copter = 8,
    CopterWithGun = 9,
    SodierFromCop = 10,
    Boss0 = 11,
    Boss1 = 12,
    Boss2 = 13,
    Max = 14,
  };
  enum class ENEMY_STATE : int {
    None = 0,
    birth = 1,
    Patrol = 2,
    StandToLook = 3,
    Cover = 4,
    Reload = 5,
    Shoot = 6,
    Die = 7,
  };

  static bool IsBoss(ENEMY_TYPE t) { return t >= ENEMY_TYPE::Boss0 && t <= ENEMY_TYPE::Boss2; }

  ENEMY_STATE currentState = ENEMY_STATE::None;
  ENEMY_TYPE currentType = ENEMY_TYPE::None;
  engine::Ref<EnemyHealth> enemyHealth;  // empty on kinds without hit points
  float moveSpeed = 0;
  float timeStandMax = 0;
  float timeReloadMax = 0;
  float timeShooting = 0;
  float timerToStand = 0;
  float timerToReload = 0;
  float timerToShoot = 0;

  // Starting state; called when its wave is activated.
  virtual void Init() {}
  // Sends the enemy to a patrol point (null when the wave has none).
  virtual void TargetToPatrol(engine::Transform* /*pos*/) {}
  // Hangs the enemy on the helicopter's rope.
  virtual void StayInCop() {}
  // All health lost; called by its health component.
  virtual void Dead() {}

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
