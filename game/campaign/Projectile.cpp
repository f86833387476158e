/*
 * Moves a shot's visible object to a fixed target point, leaves an optional mark there and
 * destroys itself. Init must supply the points first, since Update flies to whatever target is
 * stored.
 */
#include "game/campaign/Projectile.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace game {

void Projectile::Init(engine::Vec3 initPos, engine::Vec3 targetPos, engine::Vec3 normalPos) {
  initPos_ = initPos;
  targetPos_ = targetPos;
  normalPos_ = normalPos;
  transform().SetPosition(initPos);
  done_ = false;
}

void Projectile::Update() {
  engine::Vec3 p = engine::math::MoveTowards(transform().position(), targetPos_,
                                             speed * engine::Time::deltaTime);
  transform().SetPosition(p);
  // The done flag allows one mark only, even if Update runs again before the object is gone.
  if (engine::math::Distance(p, targetPos_) <= 0.05f && !done_) {
    done_ = true;
    if (bulleHole) PlaceHole();
    engine::Object::Destroy(gameObject());
  }
}

void Projectile::PlaceHole() {
  // The mark's back (-Z) turns onto the surface normal, so its face looks out of the surface.
  engine::Vec3 n = normalPos_;
  // A normal of nearly zero length cannot be normalised, so the mark then keeps the identity
  // rotation.
  float len = glm::length(n);
  engine::Quat rot =
      len > 1e-6f ? glm::rotation(engine::Vec3(0, 0, -1), n / len) : engine::Quat(1, 0, 0, 0);
  // The small offset along the normal lifts the mark off the surface so the two do not overlap.
  engine::Object* hole = engine::Instantiate(bulleHole, targetPos_ + 0.01f * normalPos_, rot);
  if (hole) engine::Object::Destroy(hole, 2);
}

}  // namespace game
