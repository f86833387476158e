/*
 * Stateless geometry helpers for enemy behaviours. DirectionTo returns an exact zero vector to
 * mean "no direction", and FaceToTarget relies on that to leave the rotation alone.
 */
#include "game/enemies/EnemyCover.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace game {

engine::Vec3 DirectionTo(const engine::Vec3& from, const engine::Vec3& to) {
  engine::Vec3 d = to - from;
  float len = glm::length(d);
  // The threshold avoids dividing by a length near zero. From (0,0,0) to (0,0,4) the result is
  // (0,0,1).
  return len > 0.00001f ? d / len : engine::Vec3(0, 0, 0);
}

void FaceToTarget(engine::Transform& t, const engine::Vec3& target) {
  engine::Vec3 dir = DirectionTo(t.position(), target);
  if (dir == engine::Vec3(0, 0, 0)) return;
  t.SetRotation(engine::math::LookRotation(dir));
}

bool CheckCoverObject(const engine::Transform& t) {
  engine::Vec3 origin = t.position() + engine::Vec3(0, 0.2f, 0);
  engine::Vec3 forward = t.forward();
  if (glm::length(forward) <= 0) return false;
  forward = glm::normalize(forward);
  // All hits are examined, not just the nearest, because one of the enemy's own colliders may be
  // met first and would mask the cover behind it.
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(origin, forward, 1.0f)) {
    const engine::Transform* other = hit.transform();
    if (other && other != &t && !other->IsChildOf(&t)) return true;
  }
  return false;
}

}  // namespace game
