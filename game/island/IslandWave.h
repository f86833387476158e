#pragma once
// One wave of an island: where its enemies spawn, the patrol points they walk to, and how long
// after the wave's start they come. Placed in the island scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyBase.h"

namespace game {

class IslandWave : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> enemyGenPoint;     // at least four
  std::vector<engine::Ref<engine::Transform>> enemyPatrolPoint;  // each carries an EnemyPoint
  std::vector<engine::Ref<EnemyBase>> enemyControlList;          // run time: its living enemies
  float delayGenerate = 0;  // seconds from the wave's start to its spawn

  // Drops the entries of enemies that have died (or gone) since they were listed.
  void DropDead();
  // Living enemies listed.
  int Living() const;

  void Fields(engine::FieldVisitor& v) override {
    v("enemyGenPoint", enemyGenPoint);
    v("enemyPatrolPoint", enemyPatrolPoint);
    v("delayGenerate", delayGenerate);
  }
};

}  // namespace game
