#pragma once
// On a boss body, beside its Animator: the end of the "birth" clip calls OnBirthComplite.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class EnemyBase;

class AnimationEvents : public engine::Component, public engine::IAnimationEvents {
 public:
  engine::Ref<EnemyBase> enemyController;  // the boss

  // The entrance is over: the boss's behaviour takes it from here.
  void OnBirthComplite();

  bool OnAnimationEvent(const std::string& name) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
