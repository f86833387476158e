#pragma once
// The level's helicopter that brings rope soldiers: flies in, lowers its rope, lets the soldiers
// slide down one a second and flies off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/campaign/Rope.h"
#include "game/enemies/EnemyBase.h"

namespace game {

class Copter : public engine::Component {
 public:
  engine::Ref<engine::Transform> swing;  // rotor
  engine::Ref<Rope> rope;
  engine::Ref<engine::Transform> copStartPos;
  engine::Ref<engine::Transform> copStopPos;
  engine::Ref<engine::Transform> copLeavePos;
  float delayGen = 0;
  std::vector<engine::Ref<EnemyBase>> enemiesList;  // soldiers hanging on the rope

  static constexpr float kFlightTime = 6;    // approach and departure
  static constexpr float kSlideTime = 2;     // one soldier down the rope
  static constexpr float kDropInterval = 1;  // between soldiers
  static constexpr float kLeaveDelay = 3;    // after the last slide started

  void Start() override;
  // Spins the rotor.
  void Update() override;
  // Flies in after delayGen, drops its soldiers one by one and flies off.
  void ActiveCop();

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Fly();
  engine::Routine Drop();
  engine::Routine Slide(engine::Ref<EnemyBase> soldier);
  engine::Routine MoveObject(engine::Transform* t, engine::Vec3 startPos, engine::Vec3 endPos,
                             float time);
};

}  // namespace game
