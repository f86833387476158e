#pragma once
// One group of enemies spawned together, placed in the level template.
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyBase.h"

namespace game {

// One enemy of a wave.
struct EnemyModel {
  engine::Prefab enemyPrefab;
  EnemyBase::ENEMY_TYPE enemyType = EnemyBase::ENEMY_TYPE::None;
  float maxHP = 0;
  float moveSpeed = 0;

  void Fields(engine::FieldVisitor& v) {
    v("enemyPrefab", enemyPrefab);
    v("enemyType", enemyType);
    v("maxHP", maxHP);
    v("moveSpeed", moveSpeed);
  }
};

class EnemyWave : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> enemyGenPoint;     // enemy i spawns at point i
  std::vector<engine::Ref<engine::Transform>> enemyPatrolPoint;  // each carries an EnemyPoint
  std::vector<EnemyModel> enemyModelList;                        // in spawn order
  bool isInCop = false;                                          // arrives by helicopter
  float delayGenerate = 0;  // seconds before it spawns when it follows another wave

  void Fields(engine::FieldVisitor& v) override {
    v("enemyGenPoint", enemyGenPoint);
    v("enemyPatrolPoint", enemyPatrolPoint);
    v("enemyModelList", enemyModelList);
    v("isInCop", isInCop);
    v("delayGenerate", delayGenerate);
  }
};

}  // namespace game
