#pragma once
// An island soldier: walks to a patrol point of its wave, looks at the player (crouching where
// cover stands in front), reloads, fires at the player's current body (in the boat or on foot)
// while it is within range, and after a few bursts walks on to another free point of its wave.
// Snipers never move. A death counts as a kill and, when it empties the current wave, refills it.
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

class IslandEnemyController : public EnemyBase {
 public:
  static constexpr float kRange = 40;           // it fires only at a player closer than this
  static constexpr float kArrived = 0.5f;       // at its patrol point
  static constexpr float kPatrolJitter = 0.2f;  // spread of the destination about the point

  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<EnemyAnimator> enemyAnimator;
  engine::Ref<engine::Transform> nextPatrolTarget;  // none until the first TargetToPatrol
  int numberStandMax = 1;  // stand-and-shoot cycles at one point before moving on
  int islandIndex = 0;     // the island and wave it was spawned for
  int islandWave = 0;
  engine::Ref<engine::Object> reloadBar;  // carries an EnemyReloadBar
  float dealyShot = 0;                    // shooting animation start to the bullet
  std::vector<engine::Ref<engine::Collider>> hitColliders;
  bool isGetDamage = false;
  engine::Ref<engine::AudioSource> enemyAudio;
  float distance = 0;  // to the player's current body, refreshed each frame
  int currentStand = 0;

  void Awake() override;
  // A sniper takes its pose facing the player; a boss kind hides until its Init.
  void Start() override;
  void Update() override;

  void Init() override;
  void TargetToPatrol(engine::Transform* pos) override;
  void StayInCop() override;
  void Dead() override;
  void OnHit() override { isGetDamage = true; }
  // Turns to the player's current body (tilting up or down to it).
  void FaceToTarget();
  // Faces the player, crouches behind cover or stands, then StandToLook.
  void LookPlayer();
  // After a burst: another cycle here, another free point, or (none) a reload on the spot.
  void PatrolOrStand();
  // The shot: the pose, dealyShot, then the weapon fires at the player's chest.
  engine::Routine Shoot();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void Play(const char* state);
  engine::Transform* Target() const;
  void PatrolStep();
  void StandStep();
  void ReloadStep();
  void ShootStep();
  engine::RoutineHandle shot_;
};

}  // namespace game
