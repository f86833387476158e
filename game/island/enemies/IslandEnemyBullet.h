#pragma once
// An island enemy's projectile: flies straight on 10 units past its aim point and stops at the
// first thing it touches (projectiles and markers tagged "IgnoreRay" aside), hurting the player
// when that is the player. With an explosion effect it is a missile that bursts where it hits.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

class IslandEnemyBullet : public engine::Component {
 public:
  static constexpr float kOvershoot = 10;
  static constexpr float kArrived = 0.05f;
  static constexpr float kBurstLife = 1.5f;  // seconds a burst missile stays

  float speed = 20;
  float damage = 1;
  engine::Vec3 initPos{0, 0, 0};
  engine::Vec3 targetPos{0, 0, 0};              // the end of the flight, past the aim point
  engine::Prefab bulleHole;                     // optional mark left at the impact
  engine::Ref<engine::Object> explosionEffect;  // present on missiles
  engine::Ref<engine::Object> mesh;             // the visible body
  bool finishTarget = false;

  void Init(engine::Vec3 initPos, engine::Vec3 targetPos);
  // Init on the projectile's IslandEnemyBullet; false when it has none.
  static bool Launch(engine::Object& projectile, engine::Vec3 from, engine::Vec3 to);
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  // Stops in the air and bursts (hidden body, no more contacts); removed 1.5 s later.
  void Explode();
  bool spent() const { return spent_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool spent_ = false;  // it has hit something
};

}  // namespace game
