#pragma once
// A hit-point object that acts as a blast: enemies touching it die outright, and its animation
// ends in StartBoom, which kills every enemy within reach.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Layers.h"

namespace game {

class BulletHole : public engine::Component, public engine::IAnimationEvents {
 public:
  static constexpr float kBoomRadius = 4;

  engine::LayerMask destroyMask;  // the layers a blast reaches

  void OnTriggerEnter(engine::Collider* other) override;
  // Area kill of the enemies within kBoomRadius on destroyMask.
  void StartBoom();
  bool OnAnimationEvent(const std::string& name) override;

  void Fields(engine::FieldVisitor& v) override { v("destroyMask", destroyMask); }
};

}  // namespace game
