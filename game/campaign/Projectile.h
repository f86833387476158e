#pragma once
// The visible projectile of a player's shot: flies from the muzzle to the hit point (the damage
// has already landed) and leaves the hit-point object there.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

class Projectile : public engine::Component {
 public:
  float speed = 100;         // units per second
  engine::Prefab bulleHole;  // optional mark or blast left at the hit point

  // Stores the points, moves to initPos and clears the done flag.
  void Init(engine::Vec3 initPos, engine::Vec3 targetPos, engine::Vec3 normalPos);
  void Update() override;

  const engine::Vec3& targetPos() const { return targetPos_; }
  bool isDone() const { return done_; }

  void Fields(engine::FieldVisitor& v) override {
    v("speed", speed);
    v("bulleHole", bulleHole);
  }

 private:
  void PlaceHole();
  engine::Vec3 initPos_{0, 0, 0};
  engine::Vec3 targetPos_{0, 0, 0};
  engine::Vec3 normalPos_{0, 0, 1};
  bool done_ = false;
};

}  // namespace game
