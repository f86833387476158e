/*
 * Drives an enemy on foot through a state machine in which Update calls one step per frame. The
 * usual round is Patrol, StandToLook, Reload and Shoot; then PatrolOrStand picks another round
 * here or a new point. Bosses first go through birth and wait in None until OnBirthComplite, while
 * snipers skip patrolling. The shot itself is a routine running beside the Shoot state, so Dead
 * has to stop it as well as change the state.
 */
#include "game/campaign/enemies/EnemyController.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/hud/UIManager.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyCover.h"
#include "game/enemies/EnemyPoint.h"
#include "game/enemies/EnemyReloadBar.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/services/AudioManager.h"

namespace game {
namespace {

using GS = GameManager::GAME_STATE;

GameManager* Manager() { return GameManager::Instance.get(); }

engine::Transform* PlayerTransform() {
  GameManager* gm = Manager();
  return gm && gm->player ? &gm->player->transform() : nullptr;
}

GameLevelData* Level() {
  GameManager* gm = Manager();
  return gm ? gm->levelData.get() : nullptr;
}

}  // namespace

void EnemyController::Awake() { currentState = ENEMY_STATE::None; }

void EnemyController::Start() {
  if (currentType == ENEMY_TYPE::Sniper) {
    Play("stand");
    FaceToTarget();
  }
  // Hidden until its wave calls Init (which may already have happened this frame).
  if (IsBoss(currentType) && currentState == ENEMY_STATE::None) gameObject()->SetActive(false);
}

void EnemyController::Init() {
  isGetDamage = false;
  if (enemyWeapon) {
    timeReloadMax = enemyWeapon->timeReload;
    timeShooting = enemyWeapon->shootTimeLenght;
  }
  // born_ sends a boss set going a second time to the last branch, straight to Patrol without its
  // entrance.
  if (IsBoss(currentType) && !born_) {
    if (nav) nav->SetEnabled(true);
    gameObject()->SetActive(true);
    currentState = ENEMY_STATE::birth;
  } else if (currentType == ENEMY_TYPE::Sniper) {
    currentState = ENEMY_STATE::StandToLook;
    Play("stand");
    FaceToTarget();
  } else {
    if (nav) nav->SetEnabled(true);
    currentState = ENEMY_STATE::Patrol;
  }
  currentStand = 0;
}

void EnemyController::TargetToPatrol(engine::Transform* pos) {
  if (currentState == ENEMY_STATE::Die) return;
  if (currentType == ENEMY_TYPE::Sniper) {
    if (nav) nav->SetEnabled(false);
    return;
  }
  if (!pos) {
    // No point to run to: fight from here until a point frees up (PatrolOrStand asks again).
    nextPatrolTarget.reset();
    if (nav && nav->isActiveAndEnabled()) nav->ResetPath();
    // Only a running enemy needs to stop and look; in any other state the current step carries on
    // undisturbed.
    if (currentState == ENEMY_STATE::Patrol) LookPlayer();
    return;
  }
  Play("run");
  nextPatrolTarget = pos;
  if (nav && nav->isActiveAndEnabled()) nav->SetDestination(pos->position());
}

void EnemyController::StayInCop() {
  if (nav) nav->SetEnabled(false);
  Play("shengjiang");
}

void EnemyController::Update() {
  GameManager* gm = Manager();
  // Once the level is won or lost the steps no longer run, so states and timers stay as they are.
  if (gm && (gm->currentGameState == GS::WIN || gm->currentGameState == GS::DEAD)) return;
  switch (currentState) {
    case ENEMY_STATE::birth:
      BirthStep();
      break;
    case ENEMY_STATE::Patrol:
      PatrolStep();
      break;
    case ENEMY_STATE::StandToLook:
      StandStep();
      break;
    case ENEMY_STATE::Reload:
      ReloadStep();
      break;
    case ENEMY_STATE::Shoot:
      ShootStep();
      break;
    case ENEMY_STATE::None:
    case ENEMY_STATE::Cover:
    case ENEMY_STATE::Die:
      break;
  }
}

void EnemyController::BirthStep() {
  GameManager* gm = Manager();
  if (gm && gm->cameraBehavior) gm->cameraBehavior->SwitchLookBoss(&transform());
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowCinematicEffect();
  Play("birth");
  // Leaving birth at once makes this step run a single time; None then idles until OnBirthComplite
  // sets Patrol.
  currentState = ENEMY_STATE::None;
}

void EnemyController::OnBirthComplite() {
  born_ = true;
  // Done before the test for Die, so the cinematic effect is also taken off when the boss fell
  // during its entrance.
  if (UIManager* ui = UIManager::Instance.get()) ui->HideCinematicEffect();
  // Shot down during its entrance: the level is already won.
  if (currentState == ENEMY_STATE::Die) return;
  GameManager* gm = Manager();
  if (gm && gm->player) gm->player->StartSpawnMove();
  if (GameLevelData* level = Level()) level->ActiveEnemies();
  currentState = ENEMY_STATE::Patrol;
}

void EnemyController::PatrolStep() {
  if (!nextPatrolTarget) return;
  if (engine::math::Distance(transform().position(), nextPatrolTarget->position()) <= 0.5f) {
    // Arriving counts as the first stand. With numberStandMax 2, arrival makes it 1, the first
    // burst raises it to 2 for a second round, and after the next burst the enemy moves on.
    currentStand += 1;
    LookPlayer();
  }
}

void EnemyController::LookPlayer() {
  // Turn first: the cover check works from this transform, so it needs the new heading.
  FaceToTarget();
  Play(CheckCoverObject() ? "hiding" : "stand");
  currentState = ENEMY_STATE::StandToLook;
}

void EnemyController::StandStep() {
  timerToStand += engine::Time::deltaTime;
  if (timerToStand < timeStandMax) return;
  timerToStand = 0;
  if (reloadBar) {
    if (isGetDamage) {
      reloadBar->SetActive(false);
    } else {
      reloadBar->SetActive(true);
      if (auto* ring = reloadBar->GetComponent<EnemyReloadBar>()) {
        // The ring gets the same length that ReloadStep waits, starting from zero as that state
        // begins.
        ring->timer = 0;
        ring->timerMax = timeReloadMax;
      }
    }
  }
  Play("shoot_stand");
  currentState = ENEMY_STATE::Reload;
}

void EnemyController::ReloadStep() {
  timerToReload += engine::Time::deltaTime;
  if (timerToReload < timeReloadMax) return;
  timerToReload = 0;
  // The routine and the Shoot state run side by side: the shot leaves after dealyShot, while
  // timeShooting decides when the state ends. With dealyShot 0.5 and timeShooting 2, the enemy
  // holds its place for about 1.5 s after firing. The handle is kept for Dead.
  shot_ = StartCoroutine(Shoot());
  currentState = ENEMY_STATE::Shoot;
}

engine::Routine EnemyController::Shoot() {
  bool volley = false;
  // Boss2 fires a volley each time, Boss1 only on a draw of 1, and the other types never do.
  if (currentType == ENEMY_TYPE::Boss2) {
    volley = true;
  } else if (currentType == ENEMY_TYPE::Boss1) {
    int draw = engine::Random::Range(0, 2);
    engine::Log::Debug("Boss1 attack " + std::to_string(draw));
    volley = draw == 1;
  }
  Play(volley ? "shooting2" : "shooting");
  co_await engine::WaitSeconds{dealyShot};
  // A body does not fire (Dead stops this routine; the check covers a kill in this frame).
  if (currentState == ENEMY_STATE::Die) co_return;
  FaceToTarget();
  engine::Transform* p = PlayerTransform();
  if (enemyWeapon && p) enemyWeapon->FireBullet(p->position() + engine::Vec3(0, 1.65f, 0), volley);
}

void EnemyController::ShootStep() {
  timerToShoot += engine::Time::deltaTime;
  if (timerToShoot < timeShooting) return;
  timerToShoot = 0;
  FaceToTarget();
  // Snipers have no points to choose from, so they return to looking without going through
  // PatrolOrStand.
  if (currentType == ENEMY_TYPE::Sniper) {
    currentState = ENEMY_STATE::StandToLook;
    return;
  }
  PatrolOrStand();
}

void EnemyController::PatrolOrStand() {
  if (currentStand < numberStandMax) {
    currentStand += 1;
    LookPlayer();
    return;
  }
  GameLevelData* level = Level();
  engine::Transform* point = level ? level->GetNewEnemyPoint(nextPatrolTarget.get()) : nullptr;
  currentStand = 0;
  if (point) {
    TargetToPatrol(point);
    // Set before PatrolStep, which may switch to StandToLook at once if the new point is within
    // 0.5; the other order would overwrite that.
    currentState = ENEMY_STATE::Patrol;
    Play("run");
    PatrolStep();
  } else {
    // No free point: the look phase is skipped and the next reload starts right away, with the
    // stand count back at zero.
    currentState = ENEMY_STATE::Reload;
  }
}

void EnemyController::Dead() {
  if (currentState == ENEMY_STATE::Die) return;
  AudioManager* audio = AudioManager::instance.get();
  if (enemyAudio && audio) enemyAudio->PlayOneShot(audio->enemyDie);
  // With its colliders off the body no longer takes or blocks shots aimed at others.
  for (auto& c : hitColliders)
    if (c) c->SetEnabled(false);
  // The point is handed back here; otherwise it would stay marked as taken after its holder is
  // gone.
  if (nextPatrolTarget)
    if (auto* p = nextPatrolTarget->gameObject()->GetComponent<EnemyPoint>()) p->isTargeted = false;
  currentState = ENEMY_STATE::Die;
  // Nothing leaves the gun of a body: a shot waiting out dealyShot and a burst under way stop.
  StopCoroutine(shot_);
  if (enemyWeapon) enemyWeapon->StopAllCoroutines();
  if (nav) {
    nav->speed = 0;
    nav->SetEnabled(false);
  }
  static const char* const poses[] = {"die01", "die02", "die03"};
  Play(poses[engine::Random::Range(0, 3)]);
  GameManager* gm = Manager();
  if (gm && gm->levelData && gm->levelData->RemoveDeadEnemy(this)) gm->UpdateEnemiesStatus();
}

// The game:: prefix selects the free function; without it the name would resolve to this member.
// FaceToTarget below does the same.
bool EnemyController::CheckCoverObject() const { return game::CheckCoverObject(transform()); }

void EnemyController::FaceToTarget() {
  if (engine::Transform* p = PlayerTransform()) game::FaceToTarget(transform(), p->position());
}

void EnemyController::Play(const char* state) {
  if (enemyAnimator) enemyAnimator->CrossFade(state, 0);
}

void EnemyController::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("nav", nav);
  v("enemyAnimator", enemyAnimator);
  v("nextPatrolTarget", nextPatrolTarget);
  v("numberStandMax", numberStandMax);
  v("currentStand", currentStand);
  v("reloadBar", reloadBar);
  v("dealyShot", dealyShot);
  v("hitColliders", hitColliders);
  v("isGetDamage", isGetDamage);
  v("enemyAudio", enemyAudio);
}

}  // namespace game
