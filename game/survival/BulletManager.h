#pragma once
// The visible bullet: a moment after the shot it flies to the aim point in 0.3 s of game time
// (3 s of real time in slow motion). It then ends the slow-motion kill, or lets the controller
// take its difficulty step.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace game {

class zombieManager;

class BulletManager : public engine::Component {
 public:
  static constexpr float kFirstWait = 0.1f;  // real seconds
  static constexpr float kFlight = 0.3f;     // game seconds

  engine::Vec3 bulletDirection{0, 0, 0};
  bool isZombieDeath = false;
  engine::Ref<zombieManager> currentZombie;

  void GetTheCoordinates(engine::Vec3 BulletDirection, bool isDeath, zombieManager* Zombie);
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Fly();
  void Arrived(engine::Vec3 from);
};

}  // namespace game
