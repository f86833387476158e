#pragma once
// The base of everything the player's shots can damage, and the record a shot delivers.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace game {

// One shot's damage, as sent by the handler name "HitCallback".
struct DamageInfo {
  engine::Vec3 location{0, 0, 0};   // the hit point
  engine::Vec3 direction{0, 0, 0};  // unit direction of the shot
  float damage = 0;
  engine::Ref<engine::Collider> bodyPart;  // the collider that was hit
  engine::Ref<engine::Object> origin;      // who fired; may be none
};

// Receivers of "HitCallback": sent to the hit collider's object and every object above it.
class IHitCallback {
 public:
  virtual ~IHitCallback() = default;
  virtual void HitCallback(const DamageInfo& damageInfo) = 0;
};

class BaseHealth : public engine::Component, public IHitCallback {
 public:
  using DamageInfo = game::DamageInfo;

  bool dead = false;  // true once the object is destroyed

  // Does nothing here; enemies, vehicles and missiles take the damage their own way.
  virtual void TakeDamage(engine::Vec3 location, engine::Vec3 direction, float damage,
                          engine::Collider* bodyPart, engine::Object* origin);

  void HitCallback(const DamageInfo& damageInfo) override;

  void Fields(engine::FieldVisitor& v) override { v("dead", dead); }
};

}  // namespace game
