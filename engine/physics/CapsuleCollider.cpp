/*
 * Treats a capsule as the segment a_ to b_ thickened by worldRadius_, so queries reduce to
 * distances from that segment. ComputeWorldShape derives those values from the shape values and
 * the pose, and must run again after either changes, before queries read them. The setters and a
 * reading Fields pass ask for that through ShapeChanged. Bullet's shape receives only radius,
 * length and axis, not the position.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction d) {
  direction_ = d;
  ShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("center", center_);
  v("radius", radius_);
  v("height", height_);
  v("direction", direction_);
  if (v.Reading()) {
    int d = static_cast<int>(direction_);
    // A stored number may lie outside the enum, so it falls back to Y before being used as an axis
    // index.
    if (d < 0 || d > 2) direction_ = Direction::Y;
    ShapeChanged();
  }
}

void CapsuleCollider::ComputeWorldShape() {
  int axis = static_cast<int>(direction_);
  if (axis < 0 || axis > 2) axis = 1;
  const Vec3& s = pose().scale;
  float radial = 0;
  for (int i = 0; i < 3; ++i)
    if (i != axis) radial = std::max(radial, s[i]);
  worldRadius_ = std::fabs(radius_) * radial;
  float h = std::fabs(height_) * s[axis];
  // Height 2 with radius 0.5 leaves a half segment of 0.5; height 0.6 would give -0.2, so it
  // clamps to 0 and the capsule becomes a sphere.
  halfSegment_ = std::max(0.0f, h * 0.5f - worldRadius_);
  Vec3 local(0);
  local[axis] = 1;
  Vec3 along = pose().rotation * local;
  a_ = pose().center - along * halfSegment_;
  b_ = pose().center + along * halfSegment_;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeBulletShape() const {
  float r = std::max(worldRadius_, 1e-4f);
  // Bullet's capsule height is the distance between the end spheres' centres, without the round
  // ends.
  float len = halfSegment_ * 2;
  switch (direction_) {
    case Direction::X:
      return std::make_unique<btCapsuleShapeX>(r, len);
    case Direction::Z:
      return std::make_unique<btCapsuleShapeZ>(r, len);
    default:
      return std::make_unique<btCapsuleShape>(r, len);
  }
}

Vec3 CapsuleCollider::ClosestOnSegment(const Vec3& p) const {
  Vec3 ab = b_ - a_;
  float len2 = glm::dot(ab, ab);
  // A sphere-like capsule has no segment direction, and the division below would be by zero.
  if (len2 < 1e-12f) return a_;
  float u = glm::clamp(glm::dot(p - a_, ab) / len2, 0.0f, 1.0f);
  return a_ + ab * u;
}

namespace {
// Entry distance of a ray into a sphere, from outside; negative when it misses.
float RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
  Vec3 oc = o - c;
  float b = glm::dot(oc, d);
  float cc = glm::dot(oc, oc) - r * r;
  float disc = b * b - cc;
  if (disc < 0) return -1;
  // The smaller root is the entry, and it is a distance only for unit d. From 5 away towards
  // radius 1, b is -5, cc is 24 and the result is 4.
  return -b - std::sqrt(disc);
}
}  // namespace

bool CapsuleCollider::IntersectRay(const Vec3& origin, const Vec3& dir, float& t,
                                   Vec3& normal) const {
  float r = worldRadius_;
  Vec3 q = ClosestOnSegment(origin);
  if (glm::dot(origin - q, origin - q) < r * r) return false;  // starts inside
  float best = std::numeric_limits<float>::infinity();
  Vec3 ab = b_ - a_;
  float abab = glm::dot(ab, ab);
  if (abab > 1e-12f) {
    // The side: a cylinder around the segment.
    Vec3 ao = origin - a_;
    float abd = glm::dot(ab, dir);
    float abao = glm::dot(ab, ao);
    float a = abab - abd * abd;
    // Near zero the ray runs along the axis, so only the end spheres can be hit.
    if (a > 1e-10f) {
      float b = abab * glm::dot(dir, ao) - abao * abd;
      float c = abab * glm::dot(ao, ao) - abao * abao - r * r * abab;
      float h = b * b - a * c;
      if (h >= 0) {
        float tc = (-b - std::sqrt(h)) / a;
        // Position along the segment, scaled by abab; outside 0 to abab the hit lies on the
        // endless cylinder beyond the ends, which the end spheres decide.
        float y = abao + tc * abd;
        if (tc >= 0 && y >= 0 && y <= abab) best = tc;
      }
    }
  }
  // Whole spheres are tested, yet their inner halves cannot win: a ray from outside meets the
  // capsule's surface first, and the smallest distance is kept.
  for (const Vec3& cap : {a_, b_}) {
    float tc = RaySphere(origin, dir, cap, r);
    if (tc >= 0 && tc < best) best = tc;
  }
  if (!std::isfinite(best)) return false;
  t = best;
  Vec3 p = origin + dir * t;
  Vec3 n = p - ClosestOnSegment(p);
  float len = glm::length(n);
  normal = len > 1e-12f ? n / len : -dir;
  return true;
}

Vec3 CapsuleCollider::ClosestPointWorld(const Vec3& p) const {
  Vec3 q = ClosestOnSegment(p);
  Vec3 d = p - q;
  float len = glm::length(d);
  // This also covers p on the segment itself, where len is 0 and the division would fail.
  if (len <= worldRadius_) return p;
  return q + d * (worldRadius_ / len);
}

Bounds CapsuleCollider::WorldBounds() const {
  Vec3 r(worldRadius_);
  return Bounds::FromMinMax(glm::min(a_, b_) - r, glm::max(a_, b_) + r);
}

}  // namespace engine
