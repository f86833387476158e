#pragma once
// Smooth paths through control points, measured by arc length: a boat or camera rail follows one
// by distance travelled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A centripetal Catmull-Rom spline through points (no cusps or loops on uneven spacing), closed
// by default. Distances wrap on a closed path (negative ones too) and clamp on an open one.
class SmoothPath {
 public:
  SmoothPath() = default;
  explicit SmoothPath(std::vector<Vec3> points, bool closed = true) {
    SetPoints(std::move(points), closed);
  }
  void SetPoints(std::vector<Vec3> points, bool closed = true);
  const std::vector<Vec3>& points() const { return points_; }
  bool closed() const { return closed_; }

  float length() const { return length_; }
  Vec3 PositionAt(float distance) const;
  // Unit tangent in the direction of travel.
  Vec3 DirectionAt(float distance) const;
  // Looks along the tangent with +Y up.
  Quat RotationAt(float distance) const;
  // Distance along the path at which control point i lies.
  float DistanceOfPoint(int i) const;
  // Distance along the path of the point nearest to p.
  float ClosestDistance(const Vec3& p) const;

 private:
  // Arc-length table spacing; distances are interpolated linearly between samples.
  static constexpr float kSampleSpacing = 0.1f;
  static constexpr int kMaxSamples = 2048;  // per segment
  int Segments() const;
  const Vec3& P(int i) const;
  Vec3 Evaluate(int seg, float u) const;
  float Normalize(float distance) const;
  void Locate(float distance, int& seg, float& u) const;

  std::vector<Vec3> points_;
  std::vector<Vec3> ends_;  // phantom points beyond an open path's ends
  bool closed_ = true;
  std::vector<float> table_;  // arc length at each sample, all segments in a row
  std::vector<int> first_;    // index in table_ of each segment's start, and a last end
  float length_ = 0;
};

// A path in the scene: control points in this object's local space, or the positions of its
// children (in order) when useChildren is set. Queries are in world space.
class PathCurve : public Component {
 public:
  std::vector<Vec3> points;
  bool useChildren = false;
  bool closed = true;

  void Fields(FieldVisitor& v) override;

  float length() const { return Path().length(); }
  Vec3 PositionAt(float distance) const { return Path().PositionAt(distance); }
  Quat RotationAt(float distance) const { return Path().RotationAt(distance); }
  Vec3 DirectionAt(float distance) const { return Path().DirectionAt(distance); }
  // By fraction of the length (0..1, wrapping).
  Vec3 PositionAtTime(float t) const { return PositionAt(t * length()); }
  Quat RotationAtTime(float t) const { return RotationAt(t * length()); }
  // The world-space spline, rebuilt when the points or the transforms change.
  const SmoothPath& Path() const;

 private:
  mutable SmoothPath cache_;
  mutable std::vector<Vec3> world_;
  mutable bool built_ = false;
  mutable unsigned long long builtVersion_ = 0;
  mutable std::vector<Vec3> builtPoints_;
};

}  // namespace engine
