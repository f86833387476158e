/*
 * Evaluates a spline through control points by distance travelled. SetPoints samples each segment
 * into a running arc-length table; Locate searches that table to turn a distance into a segment
 * and a parameter u, and Evaluate computes the point there. ClosestDistance goes the other way,
 * from a point to a distance. PathCurve feeds the spline world-space points and rebuilds it only
 * when they or the closed flag differ from the last build.
 */
#include "engine/nav/PathCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

void SmoothPath::SetPoints(std::vector<Vec3> points, bool closed) {
  points_ = std::move(points);
  closed_ = closed;
  table_.clear();
  first_.clear();
  ends_.clear();
  length_ = 0;
  int n = static_cast<int>(points_.size());
  // Mirrors the second point through the first, and likewise at the far end: points at x = 0 and 1
  // give a phantom at -1. Must come before the sampling below, which reads them through P on an
  // open path.
  if (n >= 2)
    ends_ = {2.0f * points_[0] - points_[1],
             2.0f * points_[size_t(n - 1)] - points_[size_t(n - 2)]};
  int segs = Segments();
  if (segs == 0) return;
  table_.push_back(0);
  float total = 0;
  for (int s = 0; s < segs; ++s) {
    // Neighbouring segments share their boundary sample. Two segments of 8 samples give 17 table
    // entries and first_ = {0, 8, 16}.
    first_.push_back(static_cast<int>(table_.size()) - 1);
    // Sample density by the segment's rough length (its chord and its neighbours').
    float rough = glm::distance(P(s), P(s + 1)) +
                  0.5f * (glm::distance(P(s - 1), P(s)) + glm::distance(P(s + 1), P(s + 2)));
    // A chord of 5 between neighbours of 5 has a rough length of 10 and gets 100 samples; short
    // segments still get 8.
    int count = std::clamp(static_cast<int>(std::ceil(rough / kSampleSpacing)), 8, kMaxSamples);
    Vec3 prev = Evaluate(s, 0);
    for (int k = 1; k <= count; ++k) {
      Vec3 p = Evaluate(s, float(k) / float(count));
      total += glm::distance(prev, p);
      table_.push_back(total);
      prev = p;
    }
  }
  first_.push_back(static_cast<int>(table_.size()) - 1);
  length_ = total;
}

int SmoothPath::Segments() const {
  int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

const Vec3& SmoothPath::P(int i) const {
  int n = static_cast<int>(points_.size());
  // % keeps the sign in C++, so the second step lifts negative indices: with 4 points, -1 becomes
  // 3.
  if (closed_) return points_[size_t(((i % n) + n) % n)];
  if (i < 0) return ends_[0];
  if (i >= n) return ends_[1];
  return points_[size_t(i)];
}

Vec3 SmoothPath::Evaluate(int seg, float u) const {
  const Vec3 &p0 = P(seg - 1), &p1 = P(seg), &p2 = P(seg + 1), &p3 = P(seg + 2);
  // Centripetal knots: spacing by the square root of the chord length.
  auto knot = [](const Vec3& a, const Vec3& b) {
    // The floor keeps knots apart when points coincide, as their differences are divisors below.
    return std::max(std::sqrt(glm::distance(a, b)), 1e-4f);
  };
  float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  // u = 0 gives exactly p1 and u = 1 gives p2; p0 and p3 only shape the curve between them.
  float t = t1 + (t2 - t1) * u;
  Vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
  Vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
  Vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
  Vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
  Vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
  return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

// On a closed path of length 10, -1 becomes 9. length_ must be above 0 there because of fmod;
// PositionAt and DirectionAt check this before they call Locate.
float SmoothPath::Normalize(float d) const {
  if (!std::isfinite(d)) d = 0;
  if (closed_) {
    d = std::fmod(d, length_);
    if (d < 0) d += length_;
    return d;
  }
  return std::clamp(d, 0.0f, length_);
}

void SmoothPath::Locate(float d, int& seg, float& u) const {
  d = Normalize(d);
  // j is the first sample beyond d, and the clamp below covers d equal to the full length. With 8
  // intervals of length 1 in one segment, d = 2.5 gives j = 3, i = 2, frac = 0.5 and u = 2.5 / 8 =
  // 0.3125.
  auto it = std::upper_bound(table_.begin(), table_.end(), d);
  size_t j = it == table_.begin() ? 1 : size_t(it - table_.begin());
  j = std::min(j, table_.size() - 1);
  size_t i = j - 1;
  float span = table_[j] - table_[i];
  float frac = span > 1e-9f ? std::clamp((d - table_[i]) / span, 0.0f, 1.0f) : 0.0f;
  // The segment holding sample interval i.
  auto f = std::upper_bound(first_.begin(), first_.end() - 1, static_cast<int>(i));
  seg = std::max(0, static_cast<int>(f - first_.begin()) - 1);
  int begin = first_[size_t(seg)], count = first_[size_t(seg) + 1] - begin;
  u = (float(static_cast<int>(i) - begin) + frac) / float(count);
}

Vec3 SmoothPath::PositionAt(float distance) const {
  if (points_.empty()) return Vec3(0);
  if (Segments() == 0 || length_ <= 0) return points_[0];
  int seg;
  float u;
  Locate(distance, seg, u);
  return Evaluate(seg, u);
}

Vec3 SmoothPath::DirectionAt(float distance) const {
  if (Segments() == 0 || length_ <= 0) return Vec3(0, 0, 1);
  int seg;
  float u;
  Locate(distance, seg, u);
  constexpr float h = 1e-3f;
  // At either end of the segment the difference becomes one-sided, so u stays within 0 to 1.
  float ua = std::max(u - h, 0.0f), ub = std::min(u + h, 1.0f);
  Vec3 d = Evaluate(seg, ub) - Evaluate(seg, ua);
  float len = glm::length(d);
  return len > 1e-9f ? d / len : Vec3(0, 0, 1);
}

Quat SmoothPath::RotationAt(float distance) const {
  return math::LookRotation(DirectionAt(distance));
}

float SmoothPath::DistanceOfPoint(int i) const {
  int n = static_cast<int>(points_.size());
  if (n == 0 || table_.empty()) return 0;
  i = closed_ ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
  // On an open path the last point has no segment of its own; it lands on the closing entry of
  // first_, the full length.
  return table_[size_t(first_[size_t(std::min(i, static_cast<int>(first_.size()) - 1))])];
}

// Tests each chord between samples, so the cost grows with the path's length. The steps in u must
// match those in SetPoints, because table_[j] is read as the distance at the start of chord k. On
// a tie the earlier distance wins.
float SmoothPath::ClosestDistance(const Vec3& p) const {
  if (table_.size() < 2) return 0;
  float best = 0, bestD2 = std::numeric_limits<float>::max();
  for (size_t s = 0; s + 1 < first_.size(); ++s) {
    int begin = first_[s], count = first_[s + 1] - begin;
    Vec3 a = Evaluate(int(s), 0);
    for (int k = 0; k < count; ++k) {
      size_t j = size_t(begin + k);
      Vec3 b = Evaluate(int(s), float(k + 1) / float(count));
      Vec3 ab = b - a;
      float l2 = glm::dot(ab, ab);
      float t = l2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / l2, 0.f, 1.f) : 0.0f;
      Vec3 q = a + ab * t;
      float d2 = glm::dot(p - q, p - q);
      if (d2 < bestD2) {
        bestD2 = d2;
        best = table_[j] + (table_[j + 1] - table_[j]) * t;
      }
      a = b;
    }
  }
  return best;
}

void PathCurve::Fields(FieldVisitor& v) {
  v("points", points);
  v("useChildren", useChildren);
  v("closed", closed);
}

const SmoothPath& PathCurve::Path() const {
  const Transform& t = transform();
  // Nothing moved and the points are as they were: the spline stands.
  if (built_ && !useChildren && t.version() == builtVersion_ && points == builtPoints_ &&
      cache_.closed() == closed)
    return cache_;
  builtVersion_ = t.version();
  builtPoints_ = points;
  std::vector<Vec3> pts;
  if (useChildren) {
    for (Transform* c : t.children()) pts.push_back(c->position());
  } else {
    pts.reserve(points.size());
    for (const Vec3& p : points) pts.push_back(t.TransformPoint(p));
  }
  // Compares world positions, so a new transform version that leaves the points in place does not
  // resample the spline.
  if (!built_ || pts != world_ || cache_.closed() != closed) {
    world_ = pts;
    cache_.SetPoints(std::move(pts), closed);
    built_ = true;
  }
  return cache_;
}

}  // namespace engine
