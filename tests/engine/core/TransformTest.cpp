// Transforms and rotations: the Euler convention, read-back ranges, look rotations, world and
// local poses under parents.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Default tolerance for comparing vectors, needed because rotations go through rounded
// trigonometry. Rotations are compared by the angle between them or by where they send the axes,
// never by raw components. The tests first fix the angle convention with tables of known
// directions, then build small hierarchies and check that local and world poses agree under it.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = kEps) {
  // Written so that a NaN fails: any comparison with NaN is false, and the code falls through to
  // the failure below.
  if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float degrees = 0.01f) {
  // Measures the angle between the two because a quaternion and its negative are the same
  // rotation, so comparing components could fail on equal ones.
  float angle = math::Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

class TransformTest : public testing_support::EngineTest {};

// --- the Euler convention ---

TEST(EulerTest, AxesTurnTheWayTheGameExpects) {
  // Sine and cosine of 30 degrees, used to write the expected directions exactly.
  const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
  struct Case {
    Vec3 euler;
    Vec3 forward, up;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},  // positive yaw turns +Z towards +X
      {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
      {{30, 0, 0}, {0, -s30, c30}, {0, c30, s30}},  // positive pitch looks down
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},           // roll about forward
      {{30, 90, 0}, {c30, -s30, 0}, {s30, c30, 0}},  // pitch is applied before yaw
  };
  // Forward and up together fix a rotation, so the third axis needs no check. For (30, 90, 0),
  // pitch first tips forward to (0, -0.5, 0.87), and yaw then swings its Z part onto X, giving
  // (0.87, -0.5, 0).
  for (const Case& c : cases) {
    Quat q = math::Euler(c.euler);
    EXPECT_TRUE(Near(q * math::Forward(), c.forward))
        << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    EXPECT_TRUE(Near(q * math::Up(), c.up)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
}

TEST(EulerTest, IsYawTimesPitchTimesRoll) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(-45, 170, 60), Vec3(80, -30, -120), Vec3(5, 300, 359)}) {
    // The rightmost factor acts first, so a vector is rolled, then pitched, then yawed. Swapping
    // any two factors would change the result for mixed angles.
    Quat composed = math::Euler(0, e.y, 0) * math::Euler(e.x, 0, 0) * math::Euler(0, 0, e.z);
    EXPECT_TRUE(SameRotation(math::Euler(e), composed));
  }
}

TEST(EulerTest, AnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, -90, -10}, {330, 270, 350}},
      {{45, 400, 0}, {45, 40, 0}},
      {{0, 360, 0}, {0, 0, 0}},
      {{-89, 0, 0}, {271, 0, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{0, -180, 0}, {0, 180, 0}},
      {{359.5f, 0.5f, 0}, {359.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    Vec3 e = math::EulerAngles(math::Euler(c.in));
    for (int i = 0; i < 3; ++i) {
      // The range is half open: -30 has to read back as 330 and 400 as 40, and a full turn must
      // never come back as 360.
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      // Compare on the circle: 359.9999 and 0 are the same angle.
      EXPECT_NEAR(math::DeltaAngle(e[i], c.out[i]), 0.0f, 2e-3f)
          << "axis " << i << " of (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
    }
  }
}

TEST(EulerTest, AnyRotationReadsBackAsTheSameRotation) {
  // Including pitch past 90 (read back as another triple) and straight up or down.
  for (Vec3 e : {Vec3(100, 0, 0), Vec3(135, 45, 10), Vec3(90, 30, 0), Vec3(-90, 30, 0),
                 Vec3(90, 30, 20), Vec3(270, 10, 5), Vec3(60, 200, 300), Vec3(-170, -20, 45)}) {
    Quat q = math::Euler(e);
    Vec3 back = math::EulerAngles(q);
    // Compares rotations and not angles, as one rotation has several triples: (100, 0, 0) is the
    // same as (80, 180, 180). Straight up or down, yaw and roll turn about the same line, so only
    // their combination can be recovered.
    EXPECT_TRUE(SameRotation(math::Euler(back), q, 0.05f)) << e.x << "," << e.y << "," << e.z;
    // The small slack on both sides allows for rounding at exactly 90 and 270.
    EXPECT_TRUE(back.x < 90.001f || back.x > 269.999f) << "pitch lies in [0,90] or [270,360)";
  }
}

TEST(EulerTest, LookRotationLooksAlongAndKeepsUpUp) {
  // The last two directions run along the up axis and so leave the sideways axis undecided. They
  // must still give a unit rotation with no roll.
  for (Vec3 d : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(1, 1, 1), Vec3(-3, -1, 2),
                 Vec3(0.01f, -5, 0), Vec3(0, 1, 0), Vec3(0, -1, 0)}) {
    Quat q = math::LookRotation(d);
    Vec3 f = q * math::Forward(), u = q * math::Up(), r = q * math::Right();
    EXPECT_TRUE(Near(f, glm::normalize(d))) << d.x << "," << d.y << "," << d.z;
    EXPECT_NEAR(r.y, 0.0f, kEps) << "no roll";
    // Looking almost straight up or down, the up vector lies nearly flat and the sign of its
    // height means nothing. That skips (0.01, -5, 0) as well as the two vertical directions.
    if (std::abs(glm::normalize(d).y) < 0.999f) {
      EXPECT_GT(u.y, 0.0f) << "up stays above the horizon";
    }
    EXPECT_NEAR(glm::length(q), 1.0f, kEps);
  }
  // Straight ahead is the identity; a zero direction is too.
  EXPECT_TRUE(SameRotation(math::LookRotation({0, 0, 1}), Quat(1, 0, 0, 0)));
  // A zero vector has no direction and cannot be normalized, so it needs an answer of its own.
  EXPECT_TRUE(SameRotation(math::LookRotation({0, 0, 0}), Quat(1, 0, 0, 0)));
}

TEST(EulerTest, AnglesBetweenRotationsAndDirections) {
  EXPECT_NEAR(math::Angle(math::Euler(0, 0, 0), math::Euler(0, 90, 0)), 90, 1e-3f);
  EXPECT_NEAR(math::Angle(math::Euler(0, 0, 0), math::Euler(0, 180, 0)), 180, 1e-2f);
  // The shorter way round counts: from 10 to 350 is 20 degrees, not 340.
  EXPECT_NEAR(math::Angle(math::Euler(0, 10, 0), math::Euler(0, 350, 0)), 20, 1e-3f);
  EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90, 1e-3f);
  EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(-1, 0, 0)), 180, 1e-3f);
  // The result is signed and runs from the first angle to the second, so swapping the arguments
  // flips the sign.
  EXPECT_NEAR(math::DeltaAngle(350, 10), 20, 1e-4f);
  EXPECT_NEAR(math::DeltaAngle(10, 350), -20, 1e-4f);
  // The last argument is the largest turn allowed, in degrees; 45 of the 90 between the two ends
  // halfway.
  Quat halfway = math::RotateTowards(math::Euler(0, 0, 0), math::Euler(0, 90, 0), 45);
  EXPECT_TRUE(SameRotation(halfway, math::Euler(0, 45, 0)));
}

// --- poses under parents ---

TEST_F(TransformTest, WorldAndLocalPosesComposeThroughParents) {
  Object* p = Object::Create("p");
  p->transform.SetLocalPosition({1, 2, 3});
  p->transform.SetLocalEulerAngles({0, 90, 0});
  p->transform.SetLocalScale({2, 2, 2});
  Object* c = Object::Create("c", &p->transform);
  c->transform.SetLocalPosition({1, 0, 0});
  c->transform.SetLocalEulerAngles({0, 90, 0});

  // The parent's yaw turns the child's +X offset to -Z, doubled by the scale.
  EXPECT_TRUE(Near(c->transform.position(), {1, 2, 1}));
  // The two yaws of 90 add up to 180, which turns the child's forward to -Z.
  EXPECT_TRUE(SameRotation(c->transform.rotation(), math::Euler(0, 180, 0)));
  EXPECT_TRUE(Near(c->transform.forward(), {0, 0, -1}));
  EXPECT_TRUE(Near(c->transform.lossyScale(), {2, 2, 2}));
  Vec3 e = c->transform.eulerAngles();
  // Compared on the circle, since a tiny negative angle would read back as almost 360.
  EXPECT_NEAR(math::DeltaAngle(e.x, 0), 0, 1e-3f);
  EXPECT_NEAR(math::DeltaAngle(e.y, 180), 0, 1e-3f);
  EXPECT_NEAR(math::DeltaAngle(e.z, 0), 0, 1e-3f);

  // Setting world values writes the matching local ones.
  c->transform.SetPosition({5, 2, 3});
  // The world offset from the parent is (4, 0, 0). Undoing the parent's yaw makes it (0, 0, 4),
  // and undoing its scale of 2 leaves (0, 0, 2).
  EXPECT_TRUE(Near(c->transform.localPosition(), {0, 0, 2}));
  c->transform.SetRotation(math::Euler(0, 90, 0));
  // The wanted world rotation equals the parent's own, so nothing is left for the child. The
  // quaternion is written w first, which makes this one the identity.
  EXPECT_TRUE(SameRotation(c->transform.localRotation(), Quat(1, 0, 0, 0)));

  Vec3 pt(0.3f, -4, 7);
  EXPECT_TRUE(Near(p->transform.InverseTransformPoint(p->transform.TransformPoint(pt)), pt));
  // Directions take the rotation only: the parent's position and its scale of 2 leave the length
  // at 1.
  EXPECT_TRUE(Near(p->transform.TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(Near(p->transform.InverseTransformDirection({1, 0, 0}), {0, 0, 1}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
  Object* p = Object::Create("p");
  p->transform.SetPosition({10, 0, 0});
  p->transform.SetEulerAngles({0, 90, 0});
  p->transform.SetLocalScale({2, 2, 2});

  struct Case {
    bool stays;
    Vec3 position;
    Vec3 forward;
  };
  // Without keeping the pose, (1, 2, 3) is read as a local position: scaled to (2, 4, 6), yawed to
  // (6, 4, -2), then moved by 10 along X to (16, 4, -2).
  for (Case k : {Case{true, {1, 2, 3}, {0, 0, 1}}, Case{false, {16, 4, -2}, {2, 0, 0}}}) {
    Object* c = Object::Create("c");
    c->transform.SetPosition({1, 2, 3});
    c->transform.SetParent(&p->transform, k.stays);
    EXPECT_TRUE(Near(c->transform.position(), k.position)) << "stays " << k.stays;
    // Forward has unit length, so multiplying by the scale checks rotation and size in one vector.
    // It is 1 long when the pose was kept and 2 when the parent's scale was taken on.
    EXPECT_TRUE(Near(c->transform.forward() * c->transform.lossyScale().x, k.forward))
        << "stays " << k.stays;
    // And back out to the root keeps it where it now is.
    Vec3 before = c->transform.position();
    // Leaves out the flag, so the default of keeping the world pose is tested as well.
    c->transform.SetParent(nullptr);
    EXPECT_TRUE(Near(c->transform.position(), before));
  }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  Object* a = Object::Create("a");
  Object* b = Object::Create("b", &a->transform);
  Object* c = Object::Create("c", &b->transform);
  // Hanging the top object below its own grandchild would close a loop, and a walk up the parents
  // would never reach a root. The call has to leave the hierarchy as it was, and so does the
  // self-parenting after it.
  a->transform.SetParent(&c->transform);
  a->transform.SetParent(&a->transform);
  EXPECT_EQ(a->transform.parent(), nullptr);
  EXPECT_EQ(c->transform.root(), &a->transform);
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
  Object* o = Object::Create("o");
  o->transform.SetEulerAngles({0, 90, 0});
  o->transform.Translate({0, 0, 2});  // local: along its forward, +X
  EXPECT_TRUE(Near(o->transform.position(), {2, 0, 0}));
  // With the flag set the move follows the world axes, so it goes along +Z although the object
  // faces +X.
  o->transform.Translate({0, 0, 2}, true);
  EXPECT_TRUE(Near(o->transform.position(), {2, 0, 2}));

  // Adds to the yaw of 90 already there, for 180 in total.
  o->transform.Rotate({0, 90, 0});
  EXPECT_TRUE(Near(o->transform.forward(), {0, 0, -1}));
  o->transform.SetEulerAngles({0, 90, 0});
  o->transform.Rotate({30, 0, 0});  // local pitch: looks down along +X
  EXPECT_TRUE(Near(o->transform.forward(), {std::sqrt(3.0f) / 2, -0.5f, 0}));

  o->transform.SetPosition({0, 0, 0});
  // Takes a point, not a direction. The object was moved to the origin first, so here the two are
  // the same.
  o->transform.LookAt(Vec3(0, 0, -5));
  EXPECT_TRUE(Near(o->transform.forward(), {0, 0, -1}));
  EXPECT_TRUE(Near(o->transform.up(), {0, 1, 0}));

  o->transform.SetPosition({1, 0, 0});
  o->transform.SetRotation(Quat(1, 0, 0, 0));
  // Both the position and the facing turn about the given point: a quarter turn takes +X to -Z,
  // and the object's forward from +Z to +X.
  o->transform.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  EXPECT_TRUE(Near(o->transform.position(), {0, 0, -1}));
  EXPECT_TRUE(Near(o->transform.forward(), {1, 0, 0}));
}

TEST_F(TransformTest, SiblingOrderAndVersions) {
  Object* p = Object::Create("p");
  Object* a = Object::Create("a", &p->transform);
  Object* b = Object::Create("b", &p->transform);
  Object* c = Object::Create("c", &p->transform);
  // The order goes from a, b, c to c, a, b. Sending a to the end then gives c, b, a, which puts b
  // at index 1 and a at 2.
  c->transform.SetAsFirstSibling();
  EXPECT_EQ(c->transform.GetSiblingIndex(), 0);
  EXPECT_EQ(a->transform.GetSiblingIndex(), 1);
  a->transform.SetAsLastSibling();
  EXPECT_EQ(p->transform.GetChild(2), &a->transform);
  EXPECT_EQ(b->transform.GetSiblingIndex(), 1);

  // Moving a parent changes its children's version too (caches keyed on it must refresh).
  auto v = a->transform.version();
  p->transform.SetPosition({1, 0, 0});
  EXPECT_NE(a->transform.version(), v);
  // Read again so that the next check sees only the effect of moving the sibling, which must leave
  // this version alone.
  v = a->transform.version();
  b->transform.SetPosition({1, 0, 0});
  EXPECT_EQ(a->transform.version(), v);
}

}  // namespace
