#pragma once
// The machine gun's tracer: flies from the muzzle to what the shot hit and leaves a mark there.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

class MachineGunBullet : public engine::Component {
 public:
  static constexpr float kArrived = 0.05f;
  static constexpr float kHoleLife = 2;  // seconds a mark stays

  float speed = 150;  // units per second
  engine::Vec3 initPos{0, 0, 0};
  engine::Vec3 targetPos{0, 0, 0};
  engine::Vec3 normalPos{0, 1, 0};
  engine::Prefab bulleHole;  // optional mark at the hit
  bool finishTarget = false;

  void Init(engine::Vec3 initPos, engine::Vec3 targetPos, engine::Vec3 normalPos);
  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    v("speed", speed);
    v("bulleHole", bulleHole);
  }
};

}  // namespace game
