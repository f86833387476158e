#pragma once
// The player character of a campaign level (partial: the path it runs and the hand-overs to the
// level between segments; navigation, animation, cover and firing come later).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace game {

class Player : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> patrolPath;
  std::vector<bool> reachNode;
  int currentPathIndex = 0;

  // Runs the level's current path: the timer stops, the state becomes PLAYER_MOVING.
  void StartSpawnMove();
  // Train levels: slides the vehicle to the next path, then starts the new segment's first wave.
  void TrainMove();
  // The supply panel has closed: COVER, the segment's count, and the next wave after a long run.
  void ActiveWave();

  void Fields(engine::FieldVisitor& v) override { v("currentPathIndex", currentPathIndex); }

 private:
  void LoadPath();
  engine::Routine SlideCar(float targetX);
};

}  // namespace game
