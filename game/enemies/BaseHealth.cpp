/*
 * Unpacks a damage record into the arguments of the virtual TakeDamage, so a subclass overrides
 * that one method to receive hits sent through HitCallback.
 */
#include "game/enemies/BaseHealth.h"

namespace game {

void BaseHealth::TakeDamage(engine::Vec3 /*location*/, engine::Vec3 /*direction*/, float /*damage*/,
                            engine::Collider* /*bodyPart*/, engine::Object* /*origin*/) {}

void BaseHealth::HitCallback(const DamageInfo& damageInfo) {
  TakeDamage(damageInfo.location, damageInfo.direction, damageInfo.damage,
             damageInfo.bodyPart.get(), damageInfo.origin.get());
}

}  // namespace game
