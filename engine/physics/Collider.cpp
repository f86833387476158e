/*
 * Keeps a collider's cached world pose in step with its transform, and its place in PhysicsWorld
 * in step with being enabled. The public queries call EnsurePose first, which refreshes the pose
 * and world shape when the transform version or shapeDirty_ asks for it, then pass the work to the
 * derived class's virtuals, which read those caches.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Transform* RaycastHit::transform() const {
  return collider ? &collider->gameObject()->transform : nullptr;
}

Object* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

void Collider::BulletDeleter::operator()(btCollisionObject* o) const { delete o; }
void Collider::ShapeDeleter::operator()(btCollisionShape* s) const { delete s; }

Collider::Collider() = default;

// The derived part is already destroyed here, so Remove must not lead to the shape virtuals.
Collider::~Collider() {
  if (inWorld_) PhysicsWorld::Get().Remove(this);
}

void Collider::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  // The broadphase filter depends on it: enter the world afresh.
  if (inWorld_) {
    PhysicsWorld::Get().Remove(this);
    PhysicsWorld::Get().Add(this);
  }
}

void Collider::ShapeChanged() {
  shapeDirty_ = true;
  if (inWorld_) PhysicsWorld::Get().MarkDirty(this);
}

void Collider::EnsurePose() const {
  const Transform& t = gameObject()->transform;
  unsigned long long v = t.version();
  if (v == poseVersion_ && !shapeDirty_) return;
  Pose fresh;
  fresh.rotation = t.rotation();
  fresh.scale = glm::abs(t.lossyScale());
  fresh.center = t.TransformPoint(LocalCenter());
  Vec4 q(fresh.rotation.x, fresh.rotation.y, fresh.rotation.z, fresh.rotation.w);
  // One NaN or infinity in any component makes the whole sum non-finite, so a single test covers
  // all ten.
  if (!std::isfinite(glm::dot(fresh.center, fresh.center) + glm::dot(fresh.scale, fresh.scale) +
                     glm::dot(q, q))) {
    // A broken transform would poison queries and Bullet: keep the last good pose.
    Log::Warning("Physics: '" + gameObject()->name + "' has a non-finite transform; its " +
                 "collider stays where it was");
    // Recording the version stops the warning from repeating on later calls while the transform
    // and shape stay unchanged.
    poseVersion_ = v;
    return;
  }
  Vec3 oldScale = pose_.scale;
  pose_ = fresh;
  // World-space shape values (a capsule's segment ends) move with the pose; Bullet's shape only
  // changes with the size.
  const_cast<Collider*>(this)->ComputeWorldShape();
  // Must run before poseVersion_ is overwritten, as it looks for the initial value. Moving or
  // rotating alone does not make Bullet's shape stale.
  if (shapeDirty_ || pose_.scale != oldScale || poseVersion_ == ~0ull) bulletShapeStale_ = true;
  poseVersion_ = v;
  shapeDirty_ = false;
}

Bounds Collider::bounds() const {
  EnsurePose();
  return WorldBounds();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  EnsurePose();
  float t = 0;
  Vec3 n;
  // On a miss hit is left untouched; a distance equal to maxDistance still counts.
  if (!IntersectRay(ray.origin, ray.direction, t, n) || t > maxDistance) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = n;
  return true;
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
  EnsurePose();
  return ClosestPointWorld(p);
}

void Collider::OnEnable() {
  if (!inWorld_) PhysicsWorld::Get().Add(this);
}

void Collider::OnDisable() {
  if (inWorld_) PhysicsWorld::Get().Remove(this);
}

void Collider::Fields(FieldVisitor& v) {
  // Read through a local so SetIsTrigger can compare old with new; writing isTrigger_ directly
  // would make it return early and skip re-entering the world.
  bool trigger = isTrigger_;
  v("isTrigger", trigger);
  if (v.Reading()) SetIsTrigger(trigger);
}

}  // namespace engine
