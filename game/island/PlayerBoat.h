#pragma once
// The player's figure in the boat: crouched behind the gun's shield by default, standing while
// the gun fires or the screen is pressed. Standing raises its hit box into the line of fire.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class PlayerBoat : public engine::Component {
 public:
  static engine::Ref<PlayerBoat> Instance;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::BoxCollider> playerCollider;

  void Awake() override;
  void OnDestroy() override;
  void Start() override { Cover(); }
  // A press on the battlefield stands the figure up; its end crouches it again.
  void Update() override;

  // "dun01", low hit box.
  void Cover();
  // "stand05", tall hit box.
  void Fire();
  bool standing() const { return standing_; }

  void Fields(engine::FieldVisitor& v) override {
    v("animator", animator);
    v("playerCollider", playerCollider);
  }

 private:
  bool standing_ = false;
};

}  // namespace game
