/*
 * Forwards cross-fades to the animator if one is set. The other two methods ignore their arguments
 * and touch no state.
 */
#include "game/enemies/AnimatorController.h"

namespace game {

void AnimatorController::CrossFade(const std::string& animName, float time) {
  if (animator) animator->CrossFade(animName, time);
}

void AnimatorController::PlayAnimation(const std::string& /*animName*/, float /*_AnimationSpeed*/) {
}

std::string AnimatorController::GetAnimName(const std::string& /*str*/) { return ""; }

}  // namespace game
