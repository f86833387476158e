/*
 * Turns the public scene queries into calls on the shared PhysicsWorld. Each ray query normalises
 * its direction, syncs the colliders with their transforms and then casts, since CastRay expects a
 * unit direction and does no syncing itself. The shorter overloads only rearrange their arguments
 * and forward to these. On a miss the caller's hit is left as it was.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// An explicit Collide or Ignore overrides the global flag, which is read at the time of each
// query.
bool HitTriggers(Physics::QTI q) {
  return q == Physics::QTI::Collide ||
         (q == Physics::QTI::UseGlobal && Physics::queriesHitTriggers);
}

// Unit direction, or false for a zero or broken one.
bool Unit(const Vec3& d, Vec3& out) {
  float len = glm::length(d);
  // The negated comparison also rejects NaN, which fails every comparison; the second test rejects
  // an infinite length.
  if (!(len > 1e-12f) || !std::isfinite(len)) return false;
  out = d / len;
  return true;
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QTI query) {
  Vec3 d;
  if (!Unit(direction, d)) return false;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  return w.CastRay(origin, d, maxDistance, layerMask, HitTriggers(query), &hit, nullptr);
}

bool Physics::RaycastIgnoring(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, const Transform* ignore,
                              QTI query) {
  Vec3 d;
  if (!Unit(direction, d)) return false;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  return w.CastRay(origin, d, maxDistance, layerMask, HitTriggers(query), &hit, nullptr, ignore);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QTI query) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, query);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QTI query) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask, QTI query) {
  std::vector<RaycastHit> hits;
  Vec3 d;
  if (!Unit(direction, d)) return hits;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  w.CastRay(origin, d, maxDistance, layerMask, HitTriggers(query), nullptr, &hits);
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QTI query) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, query);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask,
                       QTI query) {
  Vec3 d = end - start;
  // Raycast normalises d itself, so the length is passed separately as the limit. From (0,0,0) to
  // (0,3,4) the ray runs along (0,0.6,0.8) for 5 units. Equal end points give a zero direction and
  // so no hit.
  return Raycast(start, d, hit, glm::length(d), layerMask, query);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, int layerMask,
                                              QTI query) {
  std::vector<Collider*> out;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  w.OverlapSphere(centre, radius, layerMask, HitTriggers(query), out, false);
  return out;
}

bool Physics::CheckSphere(const Vec3& centre, float radius, int layerMask, QTI query) {
  std::vector<Collider*> out;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  // The last argument asks for the first match only, as one collider is enough for the answer.
  w.OverlapSphere(centre, radius, layerMask, HitTriggers(query), out, true);
  return !out.empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

// Needs no sync: the list changes when colliders are added or removed, not when they move.
int Physics::colliderCount() { return static_cast<int>(PhysicsWorld::Get().colliders().size()); }

}  // namespace engine
