/*
 * Runs one enemy as a state machine: Update measures the distance to the player, then runs the
 * step of the current state. Init picks the entry state; a walker goes from Patrol through
 * StandToLook and Reload to Shoot, after which PatrolOrStand chooses another stand, a new point or
 * a reload on the spot. The bullet itself comes from the Shoot routine, started as a reload ends.
 * Dead stops that cycle for good, releases the patrol point and takes the enemy out of the current
 * wave.
 */
#include "game/island/enemies/IslandEnemyController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyCover.h"
#include "game/enemies/EnemyPoint.h"
#include "game/enemies/EnemyReloadBar.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandWave.h"
#include "game/island/hud/IslandUIManager.h"
#include "game/services/AudioManager.h"

namespace game {

namespace {
IslandGameManager* Manager() { return IslandGameManager::Instance.get(); }
}  // namespace

void IslandEnemyController::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("nav", nav);
  v("enemyAnimator", enemyAnimator);
  v("nextPatrolTarget", nextPatrolTarget);
  v("numberStandMax", numberStandMax);
  v("islandIndex", islandIndex);
  v("islandWave", islandWave);
  v("reloadBar", reloadBar);
  v("dealyShot", dealyShot);
  v("hitColliders", hitColliders);
  v("isGetDamage", isGetDamage);
  v("enemyAudio", enemyAudio);
  v("currentStand", currentStand);
}

// The body is looked up on each call because the player changes bodies between boat and land; null
// without a manager or a body, which the callers check.
engine::Transform* IslandEnemyController::Target() const {
  IslandGameManager* gm = Manager();
  return gm && gm->currentPlayerObject ? &gm->currentPlayerObject->transform : nullptr;
}

void IslandEnemyController::Awake() { currentState = ENEMY_STATE::None; }

void IslandEnemyController::Start() {
  if (currentType == ENEMY_TYPE::Sniper) {
    Play("stand");
    FaceToTarget();
  }
  // A boss whose Init came before Start is already in birth and stays visible; only one still in
  // None is hidden.
  if (IsBoss(currentType) && currentState == ENEMY_STATE::None) gameObject()->SetActive(false);
}

void IslandEnemyController::Init() {
  if (enemyWeapon) {
    timeReloadMax = enemyWeapon->timeReload;
    timeShooting = enemyWeapon->shootTimeLenght;
  }
  isGetDamage = false;
  if (IsBoss(currentType)) {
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

// Sends the enemy to a point but leaves currentState alone: the caller sets Patrol, without which
// the arrival is not noticed. PatrolStep switched the agent off at the last stop, so it is
// switched on again before it gets a destination.
void IslandEnemyController::TargetToPatrol(engine::Transform* pos) {
  if (currentState == ENEMY_STATE::Die) return;
  if (currentType == ENEMY_TYPE::Sniper) {
    if (nav) nav->SetEnabled(false);
    return;
  }
  if (!pos) return;  // a wave without patrol points: it keeps its place
  Play("run");
  nextPatrolTarget = pos;
  if (nav && !nav->enabled()) nav->SetEnabled(true);
  // Each axis shifts by at most 0.2, so the destination lies within about 0.28 of the point,
  // inside the 0.5 arrival radius that PatrolStep measures from the point itself.
  engine::Vec3 to =
      pos->position() + engine::Vec3(engine::Random::Range(-kPatrolJitter, kPatrolJitter), 0,
                                     engine::Random::Range(-kPatrolJitter, kPatrolJitter));
  if (nav && nav->isActiveAndEnabled()) nav->SetDestination(to);
}

void IslandEnemyController::StayInCop() {
  if (nav) nav->SetEnabled(false);
  Play("shengjiang");
}

void IslandEnemyController::Update() {
  engine::Transform* target = Target();
  distance = target ? engine::math::Distance(transform().position(), target->position()) : 1e9f;
  switch (currentState) {
    case ENEMY_STATE::birth:
      if (IslandUIManager* ui = IslandUIManager::Instance.get()) ui->ShowCinematicEffect();
      Play("birth");
      // None has no step, so the effect and the animation start once and not on every frame.
      currentState = ENEMY_STATE::None;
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

void IslandEnemyController::PatrolStep() {
  if (!nextPatrolTarget) return;
  if (engine::math::Distance(transform().position(), nextPatrolTarget->position()) <= kArrived) {
    // Standing, it leaves the crowd of walkers (which costs every walker for each agent in it).
    if (nav) nav->SetEnabled(false);
    // The arrival counts as the first stand: with numberStandMax 3 the count goes 1, 2, 3 over
    // three bursts, and PatrolOrStand then looks for a new point.
    currentStand += 1;
    LookPlayer();
  }
}

void IslandEnemyController::LookPlayer() {
  FaceToTarget();
  Play(CheckCoverObject(transform()) ? "hiding" : "stand");
  currentState = ENEMY_STATE::StandToLook;
}

void IslandEnemyController::StandStep() {
  timerToStand += engine::Time::deltaTime;
  if (timerToStand < timeStandMax) return;
  timerToStand = 0;
  if (reloadBar) {
    // Once the enemy has been hit the bar stays hidden, until Init clears the flag. Otherwise the
    // ring starts at 0 and is given the same length as the Reload state entered below.
    if (isGetDamage) {
      reloadBar->SetActive(false);
    } else {
      reloadBar->SetActive(true);
      if (auto* ring = reloadBar->GetComponent<EnemyReloadBar>()) {
        ring->timer = 0;
        ring->timerMax = timeReloadMax;
      }
    }
  }
  Play("shoot_stand");
  currentState = ENEMY_STATE::Reload;
}

void IslandEnemyController::ReloadStep() {
  timerToReload += engine::Time::deltaTime;
  if (timerToReload < timeReloadMax) return;
  timerToReload = 0;
  // The handle is kept so that Dead can stop a shot still waiting out dealyShot.
  shot_ = StartCoroutine(Shoot());
  currentState = ENEMY_STATE::Shoot;
}

void IslandEnemyController::ShootStep() {
  // Out of range it holds its fire (and its timer) until the player comes closer.
  if (distance >= kRange) return;
  timerToShoot += engine::Time::deltaTime;
  if (timerToShoot < timeShooting) return;
  timerToShoot = 0;
  FaceToTarget();
  if (currentType == ENEMY_TYPE::Sniper) {
    currentState = ENEMY_STATE::StandToLook;
    return;
  }
  PatrolOrStand();
}

void IslandEnemyController::PatrolOrStand() {
  if (currentStand < numberStandMax) {
    currentStand += 1;
    LookPlayer();
    return;
  }
  IslandGameManager* gm = Manager();
  engine::Transform* point =
      gm ? gm->GetNewEnemyPoint(nextPatrolTarget.get(), islandIndex, islandWave) : nullptr;
  // Reset whether or not a point turned up. After a failed search with numberStandMax 1, the enemy
  // goes through one burst at count 0 and another at count 1 before it asks again.
  currentStand = 0;
  if (point) {
    TargetToPatrol(point);
    currentState = ENEMY_STATE::Patrol;
    Play("run");
    // Run at once, so a new point already within 0.5 becomes a stand in this same frame.
    PatrolStep();
  } else {
    currentState = ENEMY_STATE::Reload;
  }
}

engine::Routine IslandEnemyController::Shoot() {
  bool volley = false;
  // Boss2 always fires the volley, Boss1 on a draw of 1 out of 0 and 1, the other kinds never.
  if (currentType == ENEMY_TYPE::Boss2) {
    volley = true;
  } else if (currentType == ENEMY_TYPE::Boss1) {
    int draw = engine::Random::Range(0, 2);
    engine::Log::Debug("IslandEnemyController: volley draw " + std::to_string(draw));
    volley = draw == 1;
  }
  Play(volley ? "shooting2" : "shooting");
  co_await engine::WaitSeconds{dealyShot};
  // A body does not fire (Dead stops this routine; the check covers a kill in this frame).
  if (currentState == ENEMY_STATE::Die) co_return;
  // The player may have moved or changed bodies during the wait, so the facing and the target are
  // both taken afresh.
  FaceToTarget();
  engine::Transform* p = Target();
  if (enemyWeapon && p) enemyWeapon->FireBullet(p->position() + engine::Vec3(0, 1.65f, 0), volley);
}

void IslandEnemyController::Dead() {
  // A second call returns here, so one enemy is not counted as two kills.
  if (currentState == ENEMY_STATE::Die) return;
  AudioManager* audio = AudioManager::instance.get();
  if (enemyAudio && audio) enemyAudio->PlayOneShot(audio->enemyDie);
  for (auto& c : hitColliders)
    if (c) c->SetEnabled(false);
  if (nextPatrolTarget)
    if (auto* p = nextPatrolTarget->gameObject()->GetComponent<EnemyPoint>()) p->isTargeted = false;
  currentState = ENEMY_STATE::Die;
  StopCoroutine(shot_);
  if (enemyWeapon) enemyWeapon->StopAllCoroutines();
  if (nav) {
    nav->speed = 0;
    nav->SetEnabled(false);
  }
  static const char* const poses[] = {"die01", "die02", "die03"};
  // The upper bound is exclusive: the draw is 0, 1 or 2, one for each pose, and must grow with the
  // table.
  Play(poses[engine::Random::Range(0, 3)]);
  IslandGameManager* gm = Manager();
  if (!gm) return;
  // Out of the wave that is current now (not necessarily its own).
  IslandWave* w = gm->CurrentWave();
  if (w) {
    std::erase_if(w->enemyControlList, [this](const auto& e) { return e.get() == this; });
    // Entries of enemies that died while another wave was current do not keep it alive.
    w->DropDead();
  }
  gm->UpadteTotalEnemyKill();
  // Tested after both removals above; any earlier, this enemy's own entry would keep the wave from
  // refilling.
  if (w && w->enemyControlList.empty()) gm->RestartWave(4);
}

void IslandEnemyController::FaceToTarget() {
  if (engine::Transform* p = Target()) game::FaceToTarget(transform(), p->position());
}

void IslandEnemyController::Play(const char* state) {
  if (enemyAnimator) enemyAnimator->CrossFade(state, 0);
}

}  // namespace game
