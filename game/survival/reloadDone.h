#pragma once
// On the rifle: the end of the reload animation ("ReloadDone" event) refills the magazine.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

class reloadDone : public engine::Component, public engine::IAnimationEvents {
 public:
  void ReloadDone();
  bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace game
