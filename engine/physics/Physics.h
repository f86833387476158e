#pragma once
// Scene queries against every enabled collider on an active object: ray casts and sphere
// overlaps, filtered by layer mask. Colliders follow their transforms before every query.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
 public:
  // Whether a query sees trigger colliders.
  enum class QueryTriggerInteraction {
    UseGlobal,  // as queriesHitTriggers says
    Ignore,
    Collide,
  };
  using QTI = QueryTriggerInteraction;

  static constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  // Queries with UseGlobal hit triggers while this is true (the default).
  static inline bool queriesHitTriggers = true;

  // Nearest collider along the ray within maxDistance. A collider containing the origin is not
  // hit. The direction need not be unit length; a zero direction hits nothing.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QTI query = QTI::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QTI query = QTI::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, QTI query = QTI::UseGlobal);
  // Raycast that passes through the colliders of ignore and everything below it (a shooter's
  // own body): one ray where RaycastAll would be walked past them.
  static bool RaycastIgnoring(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, const Transform* ignore,
                              QTI query = QTI::UseGlobal);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QTI query = QTI::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QTI query = QTI::UseGlobal);
  // A ray from start to end.
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                       int layerMask = DefaultRaycastLayers, QTI query = QTI::UseGlobal);

  // Exactly the colliders that touch or lie inside the sphere (shape tests, not boxes).
  static std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                              int layerMask = AllLayers,
                                              QTI query = QTI::UseGlobal);
  // Whether any collider touches the sphere.
  static bool CheckSphere(const Vec3& centre, float radius, int layerMask = DefaultRaycastLayers,
                          QTI query = QTI::UseGlobal);

  // Brings every collider up to date with its transform now (queries do this themselves).
  static void SyncTransforms();
  // Colliders taking part (enabled, on active objects).
  static int colliderCount();
};

}  // namespace engine
