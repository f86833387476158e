/*
 * Passes cross-fades to the body's animator, or drops them without one.
 */
#include "game/enemies/EnemyAnimator.h"

namespace game {

void EnemyAnimator::CrossFade(const std::string& animName, float time) {
  if (animator) animator->CrossFade(animName, time);
}

}  // namespace game
