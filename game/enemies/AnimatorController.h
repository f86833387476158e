#pragma once
// The player character's animation wrapper.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class AnimatorController : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;

  // Cross-fades to the named state over a fixed time in seconds (0: at once).
  void CrossFade(const std::string& animName, float time);
  // Kept for the callers that still use it; the character plays nothing through it.
  void PlayAnimation(const std::string& animName, float _AnimationSpeed);
  // Always the empty name.
  std::string GetAnimName(const std::string& str);

  void Fields(engine::FieldVisitor& v) override { v("animator", animator); }
};

}  // namespace game
