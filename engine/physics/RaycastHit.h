#pragma once
// What a ray cast reports about the collider it hit.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Object;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};   // world space
  Vec3 normal{0, 0, 0};  // unit surface normal at point, facing the ray
  float distance = 0;    // from the ray's origin to point
  // The hit collider's transform and object (null when nothing was hit).
  Transform* transform() const;
  Object* gameObject() const;
};

}  // namespace engine
