#pragma once
// Base of the box, sphere and capsule colliders. A collider that is enabled on an active object
// takes part in ray casts, overlaps and trigger contacts; it follows its object's world position,
// rotation and scale. Shape values change through setters so the world notices at once.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports contacts (OnTriggerEnter) and is still found by queries unless they ask
  // otherwise.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);

  // World-space box around the collider as its transform stands now.
  Bounds bounds() const;
  // This collider alone; a ray starting inside it does not hit it.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  // The point of the collider nearest to p (p itself when inside).
  Vec3 ClosestPoint(const Vec3& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 protected:
  // World pose of the shape's centre and the object's absolute world scale.
  struct Pose {
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  // Shape values changed: refresh now and tell the world.
  void ShapeChanged();
  // Brings the pose and world-unit sizes up to date with the transform (cheap when unchanged).
  void EnsurePose() const;
  const Pose& pose() const { return pose_; }

  // Sizes in world units from the shape values and pose().scale.
  virtual void ComputeWorldShape() = 0;
  virtual std::unique_ptr<btCollisionShape> MakeBulletShape() const = 0;
  virtual Vec3 LocalCenter() const = 0;
  // Entry distance of a ray (unit dir) from outside; false if it misses or starts inside.
  virtual bool IntersectRay(const Vec3& origin, const Vec3& dir, float& t, Vec3& normal) const = 0;
  virtual Vec3 ClosestPointWorld(const Vec3& p) const = 0;
  virtual Bounds WorldBounds() const = 0;

 private:
  friend class PhysicsWorld;
  struct BulletDeleter {
    void operator()(btCollisionObject* o) const;
  };
  struct ShapeDeleter {
    void operator()(btCollisionShape* s) const;
  };
  bool isTrigger_ = false;

  mutable Pose pose_;
  mutable unsigned long long poseVersion_ = ~0ull;  // transform version of pose_
  mutable bool shapeDirty_ = true;                  // world shape must be recomputed
  mutable bool bulletShapeStale_ = true;            // Bullet shape must be rebuilt

  // World bookkeeping.
  std::unique_ptr<btCollisionObject, BulletDeleter> object_;
  std::unique_ptr<btCollisionShape, ShapeDeleter> shape_;
  bool inWorld_ = false;
  size_t worldIndex_ = 0;
  uint32_t generation_ = 0;  // new on every entry into the world; keys trigger pairs
  uint32_t stamp_ = 0;       // bumped whenever the world copy moves or changes
  unsigned long long syncedVersion_ = ~0ull;
  bool queuedDirty_ = false;
};

}  // namespace engine
