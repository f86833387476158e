#pragma once
// A playable character of a campaign level: runs the level's patrol paths from cover point to
// cover point on the navmesh, turns the camera at marked corners, opens the supply stop at the
// end of a path, crouches in cover or stands to fire (which resizes its hit box), and plays the
// win and death poses. In train levels it slides the vehicle and camera to the next path.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace game {

class PlayerHealthBar;
class ShootController;

class Player : public engine::Component {
 public:
  static constexpr engine::Vec3 kCoverBox{1, 0.75f, 1};
  static constexpr engine::Vec3 kStandBox{1, 1.9f, 1};

  // Empty references are taken from the character's own object when it wakes.
  engine::Ref<ShootController> shootController;
  engine::Ref<engine::Animator> animatorController;
  engine::Ref<engine::NavMeshAgent> nav;  // its stopping distance is the arrival tolerance
  std::vector<engine::Ref<engine::Transform>> patrolPath;
  int currentPathIndex = 0;
  std::vector<bool> reachNode;
  engine::Ref<engine::Collider> playerCollider;  // the hit collider, off while dead
  engine::Ref<PlayerHealthBar> healthBar;
  std::string shootAnim, idleAnim, runAnim, winAnim, dieAnim, coverAnim, standCarAnim;

  void Awake() override;
  void Update() override;

  // Prepares the character for the level's type.
  void Init();
  // Runs the level's current path: the timer stops, the state becomes PLAYER_MOVING.
  void StartSpawnMove();
  // Train levels: slides the vehicle and camera to the next path, then starts its first wave.
  void TrainMove();
  // The supply panel has closed: COVER, the segment's count, and the next wave after a long run.
  void ActiveWave();
  // Shows the protection bar and the icons of the items held.
  void InitSupply();
  void GetHat();
  void GetShield();
  // Crouched and standing postures (nothing while the HUD is paused).
  void Cover();
  void Fire();
  void WinAnimation();
  void DieAnimation();
  void Respawn();

  // The box whose size encodes the posture (the character's own box collider).
  engine::BoxCollider* PostureBox() const;
  // "Cover", "Stand" or "" from the box's size.
  const char* PostureName() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void LoadPath();
  void CrossFade(const std::string& state);
  void SetPosture(const engine::Vec3& size);
  void SendToNode(int index);
  void ShowAim(bool show);
  void ArriveAtNode();
  // The gun the HUD's selected weapon slot holds.
  int SelectedGun() const;
  // Without an agent on a mesh the character walks straight to its node.
  void StepWithoutAgent();
  bool warnedNoAgent_ = false;
};

}  // namespace game
