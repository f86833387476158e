#pragma once
// An enemy projectile: flies straight past its aim point and hurts the player on contact. With
// an explosion effect it is a shell that explodes (full damage on a standing player, a fifth on
// one in cover); without, a bullet that deals its damage and vanishes.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

class ProjectileEnemy : public engine::Component {
 public:
  float speed = 20;  // units per second; 0 once it has exploded
  float damage = 1;
  engine::Vec3 initPos{0, 0, 0};
  engine::Vec3 targetPos{0, 0, 0};              // the aim point plus 10 units beyond it
  engine::Prefab bulleHole;                     // optional mark where a bullet hits the player
  engine::Ref<engine::Object> explosionEffect;  // present on explosive projectiles
  engine::Ref<engine::Object> mesh;             // the visible body
  bool finishTarget = false;

  // Starts the flight at _initPos; it ends 10 units past _targetPos.
  void Init(engine::Vec3 _initPos, engine::Vec3 _targetPos);
  // Init on the projectile's ProjectileEnemy; false when it has none.
  static bool Launch(engine::Object& projectile, engine::Vec3 from, engine::Vec3 to);
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  bool IsExplosive() const { return static_cast<bool>(explosionEffect); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool spent_ = false;  // it has hit the player once
};

}  // namespace game
