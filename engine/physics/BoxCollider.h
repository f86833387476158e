#pragma once
// A box of size (edge lengths) around center, both in the object's space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vec3& center() const { return center_; }
  const Vec3& size() const { return size_; }
  void SetCenter(const Vec3& c);
  void SetSize(const Vec3& s);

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
  Vec3 size_{1, 1, 1};
  Vec3 half_{0.5f, 0.5f, 0.5f};  // world units
};

}  // namespace engine
