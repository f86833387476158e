#pragma once
// An explosive prop (a barrel and the like): the player's shots wear it down, it flashes black
// at each hit, and at its last hit point it blows up, killing every living enemy within 6 units.
#include "engine/content/Template.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BaseHealth.h"

namespace game {

class Explorer : public BaseHealth {
 public:
  static constexpr float kBlastRadius = 6;

  float health = 0;
  float totalHealth = 40;
  engine::Prefab bombPrefab;  // the explosion effect
  engine::Vec3 hitPosition{0, 0, 0};
  engine::LayerMask destroyMask;                   // layers searched for victims
  engine::Ref<engine::MeshRenderer> mainRenderer;  // the body that flashes

  void Awake() override;

  void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                  engine::Collider* bodyPart, engine::Object* origin) override;
  // The blast, then the prop is gone.
  void Kill();
  // Explosion effect at the last hit, the bang, the camera shake and the kills around the prop.
  void StartBoom();
  // Black for 0.1 s, then the prop's own colour.
  engine::Routine Flash();

  // The colour the prop goes back to after a flash.
  const engine::Color& ownColor() const { return ownColor_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Color ownColor_ = engine::Color::White();
  int flashes_ = 0;  // flashes still running; the last one to end restores the colour
};

}  // namespace game
