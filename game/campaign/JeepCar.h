#pragma once
// The player's mounted gun in car and train levels: the character stands on the turret, and
// while the finger is held in SHOOTING it fires along the camera's line of sight at a fixed
// cadence, the turret following the camera's heading.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"

namespace game {

class JeepCar : public engine::Component {
 public:
  static constexpr float kShotRange = 500;
  static constexpr float kShotFloor = 0.2f;  // the countdown stops here until a shot resets it
  static constexpr float kShotDue = 0.4f;    // less two frames' time: a shot leaves
  // Float steps of the frame time leave the countdown a hair above the due mark on the frame a
  // shot is due; the slack lets it fire on that frame.
  static constexpr float kDueSlack = 1e-5f;
  static constexpr int kGunSound = 3;  // the vehicle gun's sound in AudioManager.gunAudio

  engine::Ref<engine::Transform> playerPos;  // where the character stands
  engine::Ref<engine::Transform> muzzle;     // flash, shown while firing
  float aimTurnSmoothing = 0.15f;
  engine::Ref<engine::Transform> gun;  // the turret; the character rides on it
  float shotDecay = 0.5f;
  float originalShotDecay = 0.5f;
  float shotRateFactor = 1;
  bool isShotAlive = false;
  engine::Prefab bulletObj;  // the visible tracer (a Projectile)
  engine::LayerMask shotMask;
  float damage = 0;
  engine::Ref<engine::Transform> firePos;  // the gun's muzzle point

  // The character rides on the turret from now on.
  void Start() override;
  // Called by Player.Init in car and train levels: the character to its standing point, no flash.
  void Init();
  void Update() override;
  // The turret follows the camera's heading while firing.
  void LateUpdate() override;

  // One cadence step; fires when the countdown is due.
  void ShotDecay();
  // The camera ray, then the muzzle ray to that point: tracer and damage; always the sound.
  void ShootWeapon();

  void Fields(engine::FieldVisitor& v) override;

 private:
  // Colliders of the vehicle itself (and of whoever rides it) never take the vehicle's shots.
  void ShowMuzzle(bool show);
};

}  // namespace game
