#pragma once
// The player's figure on foot: runs over the island with the on-screen joystick, relative to the
// island camera, on the navigation mesh, and climbs back aboard by touching the boat.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/FixedJoystick.h"

namespace game {

class PlayerIsland : public engine::Component {
 public:
  static constexpr float kStickThreshold =
      0.2f;                              // deflection below which it neither turns nor moves
  static constexpr float kTurnRate = 5;  // of the turn towards the run, per second

  engine::Ref<engine::ui::FixedJoystick> joystick;
  engine::Ref<engine::Animator> animator;
  engine::Vec3 direction{0, 0, 0};
  engine::Vec3 translation{0, 0, 0};

  void Start() override;
  void Update() override;
  // The boat's boarding trigger (tagged "Boat").
  void OnTriggerEnter(engine::Collider* other) override;
  engine::NavMeshAgent* agent() const { return nav_.get(); }

  void Fields(engine::FieldVisitor& v) override {
    v("joystick", joystick);
    v("animator", animator);
  }

 private:
  void Play(const char* state);
  engine::Ref<engine::NavMeshAgent> nav_;
};

}  // namespace game
