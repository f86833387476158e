/*
 * Checks a smooth curve through control points that is addressed by distance travelled, first as a
 * plain SmoothPath and then as a PathCurve component on an object. Most tests build the path from
 * the same uneven loop, ask for positions at chosen distances and compare them within a tolerance.
 * The component is held against a SmoothPath of the same points, shifted by the object's position,
 * so what it adds is world placement, time as a fraction of the length, and children as control
 * points.
 */
#include <cmath>

#include "engine/core/Object.h"
#include "engine/nav/PathCurve.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The strict less-than also fails on a NaN coordinate, because a comparison with NaN is false.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what) {
  EXPECT_LT(glm::distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                      << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// An uneven loop: long and short legs, a height change, a sharp turn.
std::vector<Vec3> Tour() {
  // The first point is not repeated at the end; the path closes the loop itself.
  return {{0, 0, 0}, {40, 0, 5}, {42, 0, 8}, {30, 2, 30}, {-10, 0, 25}, {-12, 0, 10}};
}

TEST(SmoothPathTest, ClosedPathWrapsBothWays) {
  SmoothPath path(Tour());
  float len = path.length();
  // The straight legs alone add up to about 140, so a shorter path has lost part of the loop.
  ASSERT_GT(len, 100);
  // The first and last distances sit on either side of the seam, where a wrapping mistake would
  // show.
  for (float d : {0.0f, 0.5f, 13.0f, 57.3f, len - 0.01f}) {
    ExpectNear(path.PositionAt(len + d), path.PositionAt(d), 1e-2f, "len + " + std::to_string(d));
    // Any rounding error in len counts three times here, which the doubled tolerance allows for.
    ExpectNear(path.PositionAt(3 * len + d), path.PositionAt(d), 2e-2f, "3 len + d");
    ExpectNear(path.PositionAt(-d), path.PositionAt(len - d), 1e-2f, "-" + std::to_string(d));
    EXPECT_LT(math::Angle(path.RotationAt(len + d), path.RotationAt(d)), 0.5f);
  }
}

TEST(SmoothPathTest, PassesThroughItsControlPointsInOrder) {
  auto pts = Tour();
  SmoothPath path(pts);
  // Starting below zero lets a first point at distance 0 pass the strict comparison.
  float prev = -1;
  for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
    float d = path.DistanceOfPoint(i);
    EXPECT_GT(d, prev);
    prev = d;
    ExpectNear(path.PositionAt(d), pts[size_t(i)], 1e-3f, "point " + std::to_string(i));
  }
  ExpectNear(path.PositionAt(path.length()), pts[0], 1e-3f, "closing point");
}

TEST(SmoothPathTest, IsContinuousAndMeasuredByArcLength) {
  SmoothPath path(Tour());
  const float step = 0.05f;
  // On a closed path, -1 is the point one unit before the end of the lap.
  Vec3 prev = path.PositionAt(-1);
  // Over more than one lap, across the seam at the start.
  for (float d = -1 + step; d < path.length() + 5; d += step) {
    Vec3 p = path.PositionAt(d);
    // A chord is no longer than its arc, so the 2% above covers measuring error and the 5% below
    // covers the shortening in the sharp turn.
    float moved = glm::distance(prev, p);
    ASSERT_LT(moved, step * 1.02f) << "jump at " << d;
    ASSERT_GT(moved, step * 0.95f) << "stall at " << d;  // uniform speed by distance
    prev = p;
  }
}

TEST(SmoothPathTest, RotationLooksAlongTheTangentWithYUp) {
  SmoothPath path(Tour());
  for (float d = 0; d < path.length(); d += 3.7f) {
    // The difference across 0.02 units stands for the tangent; at d = 0 it reaches back over the
    // seam.
    Vec3 ahead = path.PositionAt(d + 0.01f) - path.PositionAt(d - 0.01f);
    Quat r = path.RotationAt(d);
    ExpectNear(r * Vec3(0, 0, 1), glm::normalize(ahead), 2e-2f, "forward at " + std::to_string(d));
    // A y of 0.9 allows a pitch of about 25 degrees on the sloping legs.
    EXPECT_GT((r * Vec3(0, 1, 0)).y, 0.9f);  // no roll, up stays up
    EXPECT_NEAR((r * Vec3(1, 0, 0)).y, 0, 1e-4f);
  }
}

TEST(SmoothPathTest, CircleLengthAndNoOvershootOnUnevenSpacing) {
  std::vector<Vec3> circle;
  for (int i = 0; i < 12; ++i) {
    float a = float(i) / 12 * 2 * math::kPi;
    circle.emplace_back(10 * std::cos(a), 0, 10 * std::sin(a));
  }
  SmoothPath ring(circle);
  // Straight chords between the 12 points would total only 62.12 against 62.83, outside the
  // tolerance, so the length must follow the curve.
  EXPECT_NEAR(ring.length(), 2 * math::kPi * 10, 0.2f);
  for (float d = 0; d < ring.length(); d += 0.5f) {
    Vec3 p = ring.PositionAt(d);
    // Halfway along a straight chord the radius would be 9.66, which this rejects too.
    EXPECT_NEAR(std::hypot(p.x, p.z), 10, 0.1f);
  }
  // Two close points between far ones: a centripetal curve neither loops nor overshoots there.
  SmoothPath kink({{0, 0, 0}, {20, 0, 0}, {20.2f, 0, 0.2f}, {20, 0, 20}});
  for (float d = 0; d < kink.length(); d += 0.1f) {
    Vec3 p = kink.PositionAt(d);
    EXPECT_LT(p.x, 27) << d;
    EXPECT_GT(p.x, -7) << d;
  }
}

TEST(SmoothPathTest, OpenPathsClampAndDegenerateInputsStayFinite) {
  // The false makes the path open. Its two legs of 10 are the shortest way through the points, so
  // a rounded curve must be longer than 20.
  SmoothPath open({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false);
  ExpectNear(open.PositionAt(-5), Vec3(0, 0, 0), 1e-4f, "before start");
  ExpectNear(open.PositionAt(open.length() + 5), Vec3(10, 0, 10), 1e-4f, "after end");
  EXPECT_GT(open.length(), 20);

  SmoothPath empty;
  EXPECT_EQ(empty.length(), 0);
  ExpectNear(empty.PositionAt(3), Vec3(0), 1e-6f, "empty");
  SmoothPath one({{1, 2, 3}});
  ExpectNear(one.PositionAt(7), Vec3(1, 2, 3), 1e-6f, "single point");
  // Repeated points give legs of zero length, where dividing by the length or normalising the
  // tangent would yield NaN.
  SmoothPath repeated({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 5}});
  for (float d = -3; d < repeated.length() + 3; d += 0.25f) {
    Vec3 p = repeated.PositionAt(d);
    Quat r = repeated.RotationAt(d);
    // One NaN or infinity among the seven numbers makes the whole sum non-finite.
    ASSERT_TRUE(std::isfinite(p.x + p.y + p.z + r.w + r.x + r.y + r.z)) << d;
  }
  EXPECT_TRUE(std::isfinite(SmoothPath(Tour()).PositionAt(NAN).x));
}

TEST(SmoothPathTest, ClosestDistanceFindsThePointOnThePath) {
  SmoothPath path(Tour());
  for (float d : {3.0f, 44.0f, 90.0f}) {
    // Lifted off the path, so the search has to project the point rather than match it.
    Vec3 p = path.PositionAt(d) + Vec3(0, 0.3f, 0);
    EXPECT_NEAR(path.ClosestDistance(p), d, 0.1f);
  }
}

class PathCurveTest : public testing_support::EngineTest {};

TEST_F(PathCurveTest, WorldSpaceFromLocalPointsOrChildren) {
  Object* o = Object::Create("BoatPath");
  o->transform.SetPosition(Vec3(100, 0, 0));
  auto* curve = o->AddComponent<PathCurve>();
  curve->points = Tour();
  SmoothPath local(Tour());
  EXPECT_NEAR(curve->length(), local.length(), 1e-3f);
  ExpectNear(curve->PositionAt(10), local.PositionAt(10) + Vec3(100, 0, 0), 1e-3f, "shifted");
  // Time counts laps: 1.25 is one full lap plus a quarter of the length.
  ExpectNear(curve->PositionAtTime(1.25f), curve->PositionAt(0.25f * curve->length()), 1e-2f,
             "fraction wraps");

  // Moving the object moves the path.
  o->transform.SetPosition(Vec3(0, 0, 0));
  ExpectNear(curve->PositionAt(10), local.PositionAt(10), 1e-3f, "moved back");

  // Children as control points.
  Object* p2 = Object::Create("Loop");
  auto* byKids = p2->AddComponent<PathCurve>();
  byKids->useChildren = true;
  for (const Vec3& p : Tour()) {
    Object* k = Object::Create("Point", &p2->transform);
    k->transform.SetPosition(p);
  }
  EXPECT_NEAR(byKids->length(), local.length(), 1e-3f);
  // The two legs at this child grow from about 44 to about 80, well over the 10 asked for, with no
  // call in between to announce the change.
  p2->transform.GetChild(1)->SetPosition(Vec3(60, 0, 0));
  EXPECT_GT(byKids->length(), local.length() + 10);  // the edit is picked up
}

}  // namespace
