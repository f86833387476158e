#pragma once
// A sphere around center (object space); the radius scales with the largest axis of the scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  const Vec3& center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const Vec3& c);
  void SetRadius(float r);

  void Fields(FieldVisitor& v) override;

 protected:
  void ComputeWorldShape() override;
  std::unique_ptr<btCollisionShape> MakeBulletShape() const override;
  Vec3 LocalCenter() const override { return center_; }
  bool IntersectRay(const Vec3& origin, const Vec3& dir, float& t, Vec3& normal) const override;
  Vec3 ClosestPointWorld(const Vec3& p) const override;
  Bounds WorldBounds() const override;

 private:
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float worldRadius_ = 0.5f;
};

}  // namespace engine
