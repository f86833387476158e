#pragma once
// The enemy body's animation wrapper: every pose switch of the enemy goes through here.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class EnemyAnimator : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // the body's controller

  // Cross-fades to the named state over a fixed time in seconds (0: at once).
  void CrossFade(const std::string& animName, float time);

  void Fields(engine::FieldVisitor& v) override { v("animator", animator); }
};

}  // namespace game
