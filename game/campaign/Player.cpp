#include "game/campaign/Player.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"

namespace game {

void Player::LoadPath() {
  patrolPath.clear();
  reachNode.clear();
  currentPathIndex = 0;
  GameManager* gm = GameManager::Instance.get();
  GameLevelData* level = gm ? gm->levelData.get() : nullptr;
  if (!level || level->currentPlayerPath < 0 ||
      level->currentPlayerPath >= static_cast<int>(level->playerPathList.size()))
    return;
  for (const auto& node :
       level->playerPathList[static_cast<size_t>(level->currentPlayerPath)].path) {
    patrolPath.push_back(node);
    reachNode.push_back(false);
  }
}

void Player::StartSpawnMove() {
  GameManager* gm = GameManager::Instance.get();
  if (gm) gm->isTimeCount = false;
  LoadPath();
  if (gm) gm->currentGameState = GameManager::GAME_STATE::PLAYER_MOVING;
}

void Player::TrainMove() {
  LoadPath();
  if (!patrolPath.empty() && patrolPath.front())
    StartCoroutine(SlideCar(patrolPath.front()->position().x));
}

engine::Routine Player::SlideCar(float targetX) {
  GameManager* gm = GameManager::Instance.get();
  engine::Ref<GameLevelData> level = gm ? gm->levelData.get() : nullptr;
  engine::Ref<engine::Transform> car = level ? level->playerCar.get() : nullptr;
  float startX = car ? car->position().x : targetX;
  for (float t = 0; t < 5.0f;) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime;
    if (car) {
      engine::Vec3 p = car->position();
      p.x = startX + (targetX - startX) * std::min(t / 5.0f, 1.0f);
      car->SetPosition(p);
    }
  }
  if (!level) co_return;
  level->currentEnemyInSegment = level->GetEnemiesTotalInSegment();
  level->ActiveNextWave();
}

void Player::ActiveWave() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  gm->currentGameState = GameManager::GAME_STATE::COVER;
  if (!gm->levelData) return;
  gm->levelData->currentEnemyInSegment = gm->levelData->GetEnemiesTotalInSegment();
  if (currentPathIndex > 0) gm->levelData->ActiveNextWave();
}

}  // namespace game
