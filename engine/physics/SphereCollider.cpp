/*
 * Gives the sphere its world radius, Bullet shape, ray test and closest point, all built on the
 * worldRadius_ that ComputeWorldShape derives from the pose; setters and field reads call
 * ShapeChanged after storing new values.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

void SphereCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("center", center_);
  v("radius", radius_);
  if (v.Reading()) ShapeChanged();
}

void SphereCollider::ComputeWorldShape() {
  const Vec3& s = pose().scale;
  // Radius 0.5 with scale (1, 3, 2) gives 1.5; a radius of -0.5 acts as 0.5.
  worldRadius_ = std::fabs(radius_) * std::max(s.x, std::max(s.y, s.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeBulletShape() const {
  return std::make_unique<btSphereShape>(std::max(worldRadius_, 1e-4f));
}

bool SphereCollider::IntersectRay(const Vec3& origin, const Vec3& dir, float& t,
                                  Vec3& normal) const {
  Vec3 oc = origin - pose().center;
  float b = glm::dot(oc, dir);
  float c = glm::dot(oc, oc) - worldRadius_ * worldRadius_;
  if (c < 0) return false;  // starts inside
  if (b > 0) return false;  // points away
  float disc = b * b - c;
  if (disc < 0) return false;
  // The smaller root is the entry point. From 5 units before the centre with radius 1, b = -5, c =
  // 24 and disc = 1, so t = 4.
  t = std::max(0.0f, -b - std::sqrt(disc));
  Vec3 n = origin + dir * t - pose().center;
  float len = glm::length(n);
  normal = len > 1e-12f ? n / len : -dir;
  return true;
}

Vec3 SphereCollider::ClosestPointWorld(const Vec3& p) const {
  Vec3 d = p - pose().center;
  float len = glm::length(d);
  // Also catches a zero length, which the division below could not take.
  if (len <= worldRadius_) return p;
  return pose().center + d * (worldRadius_ / len);
}

Bounds SphereCollider::WorldBounds() const {
  Bounds b;
  b.center = pose().center;
  b.extents = Vec3(worldRadius_);
  return b;
}

}  // namespace engine
