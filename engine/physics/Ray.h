#pragma once
// A half-line from origin along a unit direction.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Ray() = default;
  // Normalises direction (a zero direction stays +Z).
  Ray(const Vec3& o, const Vec3& d) : origin(o) {
    float len = glm::length(d);
    if (len > 1e-12f) direction = d / len;
  }
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
