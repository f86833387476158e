#pragma once
// The armed car: an enemy that stays where it was placed, turns to the player and fires at
// fixed intervals, whatever the state of the level.
#include "engine/content/Template.h"
#include "engine/core/Fields.h"
#include "game/enemies/EnemyBase.h"

namespace game {

class CarWithGun : public EnemyBase {
 public:
  engine::Prefab carFx;  // the explosion when the car is destroyed

  void Start() override;
  // Reload, then one attack, then Shoot for the weapon's shot length, again and again.
  void Update() override;

  // Back to Reload with the weapon's timings, facing the player.
  void Init() override;
  // The blast, and the car leaves its wave (the last one out starts the next wave).
  void Dead() override;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void Setup();
  void FacePlayer();
};

}  // namespace game
