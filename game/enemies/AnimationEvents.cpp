/*
 * Turns a named clip event into a call on the boss's behaviour. The return value tells whether the
 * name was recognised, and is true even when no controller is set.
 */
#include "game/enemies/AnimationEvents.h"

#include "game/enemies/EnemyBase.h"

namespace game {

void AnimationEvents::OnBirthComplite() {
  if (enemyController) enemyController->OnBirthComplite();
}

bool AnimationEvents::OnAnimationEvent(const std::string& name) {
  if (name != "OnBirthComplite") return false;
  OnBirthComplite();
  return true;
}

void AnimationEvents::Fields(engine::FieldVisitor& v) { v("enemyController", enemyController); }

}  // namespace game
