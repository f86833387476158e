#pragma once
// A mounted gun fired at what the middle of the view shows: a ray from the camera finds the aim
// point, a second from the muzzle finds what the shot meets. A ray that meets the gun's own
// vehicle (a child of `own`) fires nothing, so the gunner never shoots its own wagon or boat.
#include <optional>

#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"

namespace game {

struct GunnerHit {
  engine::RaycastHit hit;
  engine::Vec3 direction;  // from the muzzle to the aim point
};

std::optional<GunnerHit> GunnerShot(const engine::Transform& camera, const engine::Vec3& muzzle,
                                    float range, int mask, const engine::Transform& own);

}  // namespace game
