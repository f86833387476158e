#pragma once
// The boat's mounted machine gun. While its fire control is held, the player is aboard and
// ammunition is left, it fires at a fixed cadence where the camera looks: the camera's ray finds
// the aim point, a second ray from the muzzle to it finds what is hit. Only a shot that is drawn
// (hits something) costs a round.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"

namespace game {

class IslandMachineGun : public engine::Component {
 public:
  static constexpr float kShotRange = 500;
  static constexpr float kShotFloor = 0.2f;  // the timer rests here until a shot resets it
  static constexpr float kShotDue = 0.4f;
  // Float steps of the frame time leave the timer a hair above the mark on the frame a shot is
  // due; the slack lets it fire on that frame.
  static constexpr float kDueSlack = 1e-5f;

  engine::Ref<engine::Transform> muzzle;  // flash, shown while firing
  float shotDecay = 0.5f;
  float originalShotDecay = 0.5f;
  float shotRateFactor = 1;  // timer units drained per second while firing
  engine::Prefab bulletObj;  // tracer with a MachineGunBullet
  engine::LayerMask shotMask;
  float damage = 0;
  engine::Ref<engine::Transform> firePos;  // tracers start here; so does the second ray
  bool isHolding = false;
  int gunAudioIndex = 1;  // its shot sound among the sound service's gunAudio sources

  void Start() override;
  void Update() override;

  // Bound to the fire control's press and release.
  void OnHoldStart();
  void OnHoldEnd();
  // One shot along the camera's line of sight.
  void Shoot();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ShowMuzzle(bool show);
  // The tracer to p, its sound, and the round it costs.
  void DrawShot(const engine::Vec3& p, const engine::Vec3& n);
};

}  // namespace game
