/*
 * Supplies what enemy kinds share: enum names, activation and the exposed fields. Activate stores
 * the hub and wave before it calls the virtual Init, so an override can already use modeHub() and
 * wave().
 */
#include "game/enemies/EnemyBase.h"

#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyWeapon.h"

namespace game {

const char* EnemyBase::TypeName(ENEMY_TYPE t) {
  // Indexed by enum value, so order and length must follow ENEMY_TYPE: Boss0 is 11 and picks the
  // twelfth name.
  static const char* const names[] = {
      "None",   "Soldier",       "Sniper",        "Fire",  "Rocket", "Jeep",  "Car", "CarWithGun",
      "Copter", "CopterWithGun", "SodierFromCop", "Boss0", "Boss1",  "Boss2", "Max"};
  int i = static_cast<int>(t);
  return i >= 0 && i <= static_cast<int>(ENEMY_TYPE::Max) ? names[i] : "?";
}

const char* EnemyBase::StateName(ENEMY_STATE s) {
  static const char* const names[] = {"None",  "birth",  "Patrol", "StandToLook",
                                      "Cover", "Reload", "Shoot",  "Die"};
  // Die is the upper bound, so a state added after it reads "?" until both the table and this
  // check are extended.
  int i = static_cast<int>(s);
  return i >= 0 && i <= static_cast<int>(ENEMY_STATE::Die) ? names[i] : "?";
}

void EnemyBase::Activate(hub::ModeHub* hub, const Wave& wave) {
  hub_ = hub;
  wave_ = wave;
  Init();
}

void EnemyBase::Fields(engine::FieldVisitor& v) {
  v("currentState", currentState);
  v("currentType", currentType);
  v("enemyHealth", enemyHealth);
  v("moveSpeed", moveSpeed);
  v("enemyWeapon", enemyWeapon);
  v("timeStandMax", timeStandMax);
  v("timeReloadMax", timeReloadMax);
  v("timeShooting", timeShooting);
  v("timerToStand", timerToStand);
  v("timerToReload", timerToReload);
  v("timerToShoot", timerToShoot);
}

}  // namespace game
