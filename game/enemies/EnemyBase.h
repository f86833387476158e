#pragma once
// Base of every campaign and island enemy. Its own operations do nothing; subclasses override.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/hub/ModeHub.h"

namespace game {

class EnemyHealth;
class EnemyWeapon;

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
  // Names as the enums spell them (reports, log lines); "?" out of range.
  static const char* TypeName(ENEMY_TYPE t);
  static const char* StateName(ENEMY_STATE s);

  ENEMY_STATE currentState = ENEMY_STATE::None;
  ENEMY_TYPE currentType = ENEMY_TYPE::None;
  engine::Ref<EnemyHealth> enemyHealth;  // empty on kinds without hit points
  float moveSpeed = 0;                   // from the wave; the agent's speed is the template's
  engine::Ref<EnemyWeapon> enemyWeapon;
  float timeStandMax = 0;   // look time before each reload
  float timeReloadMax = 0;  // the weapon's timeReload, copied at Init
  float timeShooting = 0;   // the weapon's shootTimeLenght, copied at Init
  float timerToStand = 0;
  float timerToReload = 0;
  float timerToShoot = 0;

  // Where an activated enemy belongs: the layout (campaign) or the wave controller (island) that
  // sent it, with its segment or island index and its wave index.
  struct Wave {
    engine::Ref<engine::Component> layout;
    int group = 0;
    int index = 0;
  };
  // Wave activation: keeps the running mode's hub and the enemy's wave, then Init().
  void Activate(hub::ModeHub* hub, const Wave& wave);
  // The hub that activated the enemy; null before.
  hub::ModeHub* modeHub() const { return hub_.get(); }
  const Wave& wave() const { return wave_; }

  // Starting state; called when its wave is activated.
  virtual void Init() {}
  // Sends the enemy to a patrol point (null when the wave has none).
  virtual void TargetToPatrol(engine::Transform* /*pos*/) {}
  // Hangs the enemy on the helicopter's rope.
  virtual void StayInCop() {}
  // All health lost; called by its health component.
  virtual void Dead() {}
  // Its health took a hit (the behaviour stops showing its reload ring).
  virtual void OnHit() {}
  // A boss's entrance clip has ended (AnimationEvents).
  virtual void OnBirthComplite() {}

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<hub::ModeHub> hub_;
  Wave wave_;
};

}  // namespace game
