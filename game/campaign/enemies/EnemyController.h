#pragma once
// The behaviour of every enemy on foot: soldiers, snipers, fire and rocket troops, rope soldiers
// and the three bosses. Runs to patrol points, looks at the player (crouching where cover stands
// in front), reloads, fires, moves on or stays, and dies.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyBase.h"

namespace game {

class EnemyAnimator;

class EnemyController : public EnemyBase {
 public:
  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<EnemyAnimator> enemyAnimator;
  engine::Ref<engine::Transform> nextPatrolTarget;  // heading to or standing at; none for snipers
  int numberStandMax = 1;  // look-reload-fire cycles at one point before moving on
  int currentStand = 0;
  engine::Ref<engine::Object> reloadBar;  // carries an EnemyReloadBar
  float dealyShot = 0;                    // fire animation start to the shot
  std::vector<engine::Ref<engine::Collider>> hitColliders;
  bool isGetDamage = false;  // hit at least once since Init: no reload ring
  engine::Ref<engine::AudioSource> enemyAudio;

  void Awake() override;
  // A sniper takes its pose; a boss stays hidden until its Init.
  void Start() override;
  void Update() override;

  void Init() override;
  // Null pos (a rope soldier landing with every point taken): it stays where it is and fights.
  void TargetToPatrol(engine::Transform* pos) override;
  void StayInCop() override;
  // Frees its point, lies down and leaves the wave (the last one out starts the next wave).
  void Dead() override;
  // From now on no reload ring.
  void OnHit() override { isGetDamage = true; }
  // The boss's entrance clip has ended: the player sets off and the wave starts fighting.
  void OnBirthComplite() override;
  // The cover ray from this enemy (see CheckCoverObject).
  bool CheckCoverObject() const;
  // Looks at the player: crouched behind cover or standing, then StandToLook.
  void LookPlayer();
  // After a burst: another cycle here, another point, or (none free) a reload on the spot.
  void PatrolOrStand();
  // Turns to the player (no player: nothing).
  void FaceToTarget();
  // The shot's routine: pose, dealyShot, then the weapon fires at the player's chest.
  engine::Routine Shoot();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void Play(const char* state);
  void BirthStep();
  void PatrolStep();
  void StandStep();
  void ReloadStep();
  void ShootStep();
  bool born_ = false;  // a boss's entrance plays once, even if its wave is set going again
  engine::RoutineHandle shot_;
};

}  // namespace game
