/*
 * Keeps a box as centre and half sizes, so containment and overlap tests need one absolute
 * difference per axis, while corners are derived on demand.
 */
#pragma once
// An axis-aligned box in world space.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half the size

  Bounds() = default;
  Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) {
    Bounds b;
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
  }
  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  // Boxes that only touch count as intersecting, since the comparisons include equality.
  bool Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(o.center - center);
    Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // A default box is the point at the origin, not an empty box: adding (2,0,0) gives center
  // (1,0,0) and extents (1,0,0).
  void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
};

}  // namespace engine
