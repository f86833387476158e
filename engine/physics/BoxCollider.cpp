/*
 * Solves box geometry in the box's own frame: rays and points are turned by the inverse rotation,
 * handled per axis against half_, and the result is turned back. ComputeWorldShape derives half_
 * from size_ and the pose scale, so it must run before the queries and MakeBulletShape read it.
 * The setters and a reading Fields pass call ShapeChanged to have it derived again.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

void BoxCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("center", center_);
  v("size", size_);
  if (v.Reading()) ShapeChanged();
}

// The absolute value lets a negative size give the same box: -2 at scale 3 becomes 3.
void BoxCollider::ComputeWorldShape() { half_ = glm::abs(size_ * pose().scale) * 0.5f; }

std::unique_ptr<btCollisionShape> BoxCollider::MakeBulletShape() const {
  // Bullet keeps its margin inside the extents; keep it small against thin boxes.
  Vec3 h = glm::max(half_, Vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
  float smallest = std::min(h.x, std::min(h.y, h.z));
  shape->setMargin(std::min(0.04f, smallest * 0.5f));
  return shape;
}

bool BoxCollider::IntersectRay(const Vec3& origin, const Vec3& dir, float& t, Vec3& normal) const {
  // The conjugate is the inverse only for a unit quaternion.
  Quat inv = glm::conjugate(pose().rotation);
  Vec3 o = inv * (origin - pose().center);
  Vec3 d = inv * dir;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, and dividing by d[i] would blow up.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -half_[i] || o[i] > half_[i]) return false;
      continue;
    }
    float inv_d = 1.0f / d[i];
    float t0 = (-half_[i] - o[i]) * inv_d;
    float t1 = (half_[i] - o[i]) * inv_d;
    if (t0 > t1) std::swap(t0, t1);
    // The latest entry over the axes is where the ray enters the box. With half 1, origin x -5 and
    // direction +x, t0 is 4, t1 is 6 and the normal is -x.
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  // Starting inside (or all axes parallel and inside): no hit.
  if (axis < 0 || tNear < 0 || tFar < 0) return false;
  t = tNear;
  Vec3 n(0);
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  normal = pose().rotation * n;
  return true;
}

Vec3 BoxCollider::ClosestPointWorld(const Vec3& p) const {
  Quat inv = glm::conjugate(pose().rotation);
  Vec3 local = inv * (p - pose().center);
  return pose().center + pose().rotation * glm::clamp(local, -half_, half_);
}

Bounds BoxCollider::WorldBounds() const {
  glm::mat3 r = glm::mat3_cast(pose().rotation);
  Vec3 e(0);
  for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * half_[col];
  Bounds b;
  b.center = pose().center;
  b.extents = e;
  return b;
}

}  // namespace engine
