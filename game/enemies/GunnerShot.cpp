/*
 * Casts two rays in turn, and the second depends on the first: no aim point means no shot. The
 * range limits each ray separately.
 */
#include "game/enemies/GunnerShot.h"

#include <glm/geometric.hpp>

#include "engine/physics/Physics.h"
#include "game/enemies/EnemyCover.h"

namespace game {

std::optional<GunnerHit> GunnerShot(const engine::Transform& camera, const engine::Vec3& muzzle,
                                    float range, int mask, const engine::Transform& own) {
  auto isOwn = [&own](const engine::Transform* t) { return t && t->IsChildOf(&own); };
  engine::RaycastHit aim;
  if (!engine::Physics::Raycast(camera.position(), glm::normalize(camera.forward()), aim, range,
                                mask) ||
      isOwn(aim.transform()))
    return std::nullopt;
  GunnerHit shot;
  // Aiming from the muzzle means an obstacle between it and the aim point takes the hit instead.
  shot.direction = DirectionTo(muzzle, aim.point);
  if (!engine::Physics::Raycast(muzzle, shot.direction, shot.hit, range, mask) ||
      isOwn(shot.hit.transform()))
    return std::nullopt;
  return shot;
}

}  // namespace game
