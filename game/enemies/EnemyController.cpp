/*
 * Keeps the state of an enemy on foot from activation to death. Init picks the starting state by
 * type, TargetToPatrol records the point to head for, and Dead releases that point and takes the
 * enemy out of the level's wave. Once in Die, both TargetToPatrol and Dead return at once.
 */
#include "game/enemies/EnemyController.h"

#include "engine/core/Object.h"
#include "game/campaign/EnemyPoint.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"

namespace game {

void EnemyController::Awake() { currentState = ENEMY_STATE::None; }

void EnemyController::Start() {
  // For a boss this has to run before Init, which shows it again; the other way round the boss
  // would end up hidden.
  if (IsBoss(currentType)) gameObject()->SetActive(false);
}

void EnemyController::Init() {
  isGetDamage = false;
  if (IsBoss(currentType)) {
    gameObject()->SetActive(true);
    currentState = ENEMY_STATE::birth;
  } else if (currentType == ENEMY_TYPE::Sniper) {
    currentState = ENEMY_STATE::StandToLook;
  } else {
    currentState = ENEMY_STATE::Patrol;
  }
  currentStand = 0;
}

void EnemyController::TargetToPatrol(engine::Transform* pos) {
  if (currentState == ENEMY_STATE::Die) return;
  if (currentType == ENEMY_TYPE::Sniper) return;  // never moves, keeps no target
  nextPatrolTarget = pos;
}

void EnemyController::StayInCop() {}

void EnemyController::Dead() {
  // EnemyHealth::ExplosionKill does not check for an earlier death, so this guard is what keeps an
  // enemy from being removed from its wave twice.
  if (currentState == ENEMY_STATE::Die) return;
  // Gives up the claim on the point so that it no longer counts as taken.
  if (nextPatrolTarget)
    if (auto* p = nextPatrolTarget->gameObject()->GetComponent<EnemyPoint>()) p->isTargeted = false;
  // Set before the level data is told, so a call back into Dead during the removal does nothing.
  currentState = ENEMY_STATE::Die;
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->levelData) gm->levelData->RemoveDeadEnemy(this);
}

void EnemyController::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("nextPatrolTarget", nextPatrolTarget);
  v("numberStandMax", numberStandMax);
  v("currentStand", currentStand);
  v("dealyShot", dealyShot);
  v("isGetDamage", isGetDamage);
}

}  // namespace game
