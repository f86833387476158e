#pragma once
// The behaviour of every enemy on foot (partial: starting state, patrol target, the helicopter
// hand-over and death bookkeeping; navigation, animation and the fire cycle come later).
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyBase.h"

namespace game {

class EnemyController : public EnemyBase {
 public:
  engine::Ref<engine::Transform> nextPatrolTarget;  // the point heading to or standing at
  int numberStandMax = 1;
  int currentStand = 0;
  float dealyShot = 0;
  bool isGetDamage = false;

  void Awake() override;
  // A boss stays hidden until its Init.
  void Start() override;

  void Init() override;
  void TargetToPatrol(engine::Transform* pos) override;
  void StayInCop() override;
  // Frees its patrol point and leaves the wave (the last one out starts the next wave).
  void Dead() override;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
