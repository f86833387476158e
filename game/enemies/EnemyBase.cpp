#include "game/enemies/EnemyBase.h"

#include "game/enemies/EnemyHealth.h"

namespace game {

void EnemyBase::Fields(engine::FieldVisitor& v) {
  v("currentState", currentState);
  v("currentType", currentType);
  v("enemyHealth", enemyHealth);
  v("moveSpeed", moveSpeed);
  v("timeStandMax", timeStandMax);
  v("timeReloadMax", timeReloadMax);
  v("timeShooting", timeShooting);
  v("timerToStand", timerToStand);
  v("timerToReload", timerToReload);
  v("timerToShoot", timerToShoot);
}

}  // namespace game
