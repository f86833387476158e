/*
 * Decides which listed enemies still count as living, for pruning the list and for counting it.
 */
#include "game/island/IslandWave.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace game {

namespace {
bool Gone(const engine::Ref<EnemyBase>& e) {
  // The null test must come first because the other two dereference the reference.
  return !e || e->currentState == EnemyBase::ENEMY_STATE::Die || e->gameObject()->IsDestroying();
}
}  // namespace

void IslandWave::DropDead() { std::erase_if(enemyControlList, Gone); }

int IslandWave::Living() const {
  return static_cast<int>(std::count_if(enemyControlList.begin(), enemyControlList.end(),
                                        [](const engine::Ref<EnemyBase>& e) { return !Gone(e); }));
}

}  // namespace game
