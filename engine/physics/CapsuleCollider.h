#pragma once
// A capsule around center (object space) along one axis of the object: height is the full length
// including both round ends; the radius scales with the larger of the other two axes' scales.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  const Vec3& center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  Direction direction() const { return direction_; }
  void SetCenter(const Vec3& c);
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(Direction d);

  void Fields(FieldVisitor& v) override;

 protected:
  void ComputeWorldShape() override;
  std::unique_ptr<btCollisionShape> MakeBulletShape() const override;
  Vec3 LocalCenter() const override { return center_; }
  bool IntersectRay(const Vec3& origin, const Vec3& dir, float& t, Vec3& normal) const override;
  Vec3 ClosestPointWorld(const Vec3& p) const override;
  Bounds WorldBounds() const override;

 private:
  Vec3 ClosestOnSegment(const Vec3& p) const;
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2;
  Direction direction_ = Direction::Y;
  // World units: the core segment's ends and the radius.
  Vec3 a_{0, -0.5f, 0};
  Vec3 b_{0, 0.5f, 0};
  float worldRadius_ = 0.5f;
  float halfSegment_ = 0.5f;
};

}  // namespace engine
