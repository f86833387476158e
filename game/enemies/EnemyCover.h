#pragma once
// Shared by the enemy behaviours: facing a point and the short ray that tells cover from open
// ground.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

// Unit vector from `from` to `to`; zero when the two lie within 0.00001 of each other.
engine::Vec3 DirectionTo(const engine::Vec3& from, const engine::Vec3& to);

// Turns t to look along DirectionTo(t, target), all three axes (an enemy below or above its
// target tilts). Too close to tell a direction: t keeps its rotation.
void FaceToTarget(engine::Transform& t, const engine::Vec3& target);

// One ray from t's position raised by 0.2 along its forward direction, 1 unit long, against the
// default ray-cast layers: true when it meets a collider that is not part of t's own object (its
// own hit zones hang below it and do not count).
bool CheckCoverObject(const engine::Transform& t);

}  // namespace game
