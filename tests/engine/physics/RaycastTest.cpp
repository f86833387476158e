/*
 * Checks ray queries against boxes, spheres and capsules: which collider is hit, at what distance,
 * and with what point and normal. Most tests put named objects along the Z axis and shoot from the
 * origin, so the expected distance is the centre minus half the depth. Filters such as layers,
 * triggers, enabled state and an ignored hierarchy are tested by hiding a nearer object and
 * expecting the one behind it. Near the end, a random field compares the world query with a plain
 * loop over all the colliders, which guards whatever shortcuts the query takes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RaycastTest : public testing_support::EngineTest {
 protected:
  // The returned collider belongs to its object, so the pointer is good only until that object is
  // destroyed or the engine is reset.
  BoxCollider* Box(const char* name, Vec3 pos, Vec3 size = Vec3(1), int layer = 0) {
    Object* o = Object::Create(name);
    o->layer = layer;
    o->transform.SetPosition(pos);
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
  }
};

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RaycastTest, ReturnsNearestHitWithPointNormalAndDistance) {
  // Created first although it is farther, so the order of creation cannot pass for the order of
  // distance.
  Box("far", {0, 0, 10});
  BoxCollider* near = Box("near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.gameObject()->name, "near");
  // The near face of a unit box centred at 5 is at 4.5, and its normal points back at the ray.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  ExpectVec(hit.point, {0, 0, 4.5f});
  ExpectVec(hit.normal, {0, 0, -1});
}

// A ray and the surface it must meet. The normal may be given at any length, since it is
// normalised before the comparison.
struct ShapeCase {
  const char* name;
  Vec3 origin, dir;
  float distance;
  Vec3 normal;
};

TEST_F(RaycastTest, EachShapeReportsItsSurface) {
  // A unit sphere at (0,0,0), a capsule along X at (10,0,0) (radius 0.5, length 3), a box
  // rotated 45 degrees about Y at (20,0,0).
  Object::Create("sphere")->AddComponent<SphereCollider>()->SetRadius(1);
  Object* c = Object::Create("capsule");
  c->transform.SetPosition({10, 0, 0});
  auto* cap = c->AddComponent<CapsuleCollider>();
  cap->SetDirection(CapsuleCollider::Direction::X);
  // The height includes both round ends, so the capsule spans x = 8.5 to 11.5 and its end spheres
  // are centred at 9 and 11.
  cap->SetHeight(3);
  Object* b = Object::Create("box");
  b->transform.SetPosition({20, 0, 0});
  b->transform.SetEulerAngles({0, 45, 0});
  b->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  // Turned by 45 degrees, the box points an edge at the ray, half a diagonal from its centre: 5 -
  // 1.414 = 3.586.
  float diag = std::sqrt(2.0f);
  // The capsule row at x = 11.2 passes 0.2 beside the end sphere's centre at 11. It meets the
  // surface sqrt(0.25 - 0.04) = 0.458 before that centre, at 4.542, and dividing the offset by the
  // radius 0.5 gives the normal (0.4, 0, -0.917).
  const ShapeCase cases[] = {
      {"sphere", {0, 0, -5}, {0, 0, 1}, 4, {0, 0, -1}},
      {"sphere", {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"capsule", {10, 5, 0}, {0, -1, 0}, 4.5f, {0, 1, 0}},  // side
      {"capsule", {5, 0, 0}, {1, 0, 0}, 3.5f, {-1, 0, 0}},   // round end
      {"capsule",
       {11.2f, 0, -5},
       {0, 0, 1},
       5 - std::sqrt(0.25f - 0.04f),
       {0.4f, 0, -std::sqrt(0.21f) / 0.5f}},
      {"box", {20, 0, -5}, {0, 0, 1}, 5 - diag, {-1 / diag, 0, -1 / diag}},  // edge-on: corner
      {"box", {25, 0, 0}, {-1, 0, 0}, 5 - diag, {1 / diag, 0, 1 / diag}},
  };
  for (const auto& k : cases) {
    // Adds the shape's name to any failure in this round, since the rows share the same checks.
    SCOPED_TRACE(k.name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(k.origin, k.dir, hit));
    EXPECT_EQ(hit.gameObject()->name, k.name);
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f);
    // The box rays run into an edge where two faces meet, and the normal of either face is a fair
    // answer.
    if (std::string(k.name) != "box") ExpectVec(hit.normal, glm::normalize(k.normal), 1e-3f);
    // The directions in the table have length 1, so direction times distance is the way travelled.
    ExpectVec(hit.point, k.origin + k.dir * k.distance, 1e-3f);
  }
}

TEST_F(RaycastTest, BoxFaceNormalTurnsWithTheObject) {
  Object* b = Object::Create("box");
  b->transform.SetPosition({0, 0, 10});
  b->transform.SetEulerAngles({0, 30, 0});
  b->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The face met is the one whose normal is the object's -Z.
  ExpectVec(hit.normal, b->transform.rotation() * Vec3(0, 0, -1));
  // The face lies 1 from the centre along its normal. The ray crosses it at 30 degrees to that
  // normal, so it arrives 1 / cos 30 = 1.155 before the centre, at 8.845.
  EXPECT_NEAR(hit.distance, 10 - 1 / std::cos(30 * math::kDeg2Rad), 1e-4f);
}

TEST_F(RaycastTest, HonoursLayerMasksAndMaxDistance) {
  constexpr int kEnemy = 9;
  // Stands in front of the enemy, so hitting the enemy shows that the mask let the ray through.
  Box("wall", {0, 0, 5}, Vec3(1), Layers::IgnoreRaycast);
  Box("enemy", {0, 0, 10}, Vec3(1), kEnemy);
  RaycastHit hit;
  // The default mask leaves out "Ignore Raycast".
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "enemy");
  // Only the wall's layer.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity,
                               LayerMask::ForLayer(Layers::IgnoreRaycast)));
  EXPECT_EQ(hit.gameObject()->name, "wall");
  // A mask without either layer.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, 1 << 3));
  // Too short to reach the enemy's face at 9.5.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.4f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.6f));
}

TEST_F(RaycastTest, SkipsDisabledCollidersInactiveObjectsAndDestroyedOnes) {
  BoxCollider* a = Box("a", {0, 0, 3});
  Box("b", {0, 0, 6});
  BoxCollider* c = Box("c", {0, 0, 9});
  RaycastHit hit;
  // Disabling and deactivating take effect on the very next ray, while the destroyed object is
  // given a frame before the check.
  a->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "b");
  Object::Find("b")->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, c);
  Object::Destroy(c->gameObject());
  RunFrames(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Back on, they are found again.
  a->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, a);
  // Only the enabled collider counts: the one on the inactive object is left out along with the
  // destroyed one.
  EXPECT_EQ(Physics::colliderCount(), 1);
}

TEST_F(RaycastTest, FollowsMovedAndScaledTransformsWithoutAFrame) {
  BoxCollider* b = Box("box", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  b->transform().SetPosition({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  // Four times the depth puts the near face at 8 - 2 = 6.
  b->transform().SetLocalScale({1, 1, 4});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
  // Moving the parent moves the child's collider.
  Object* parent = Object::Create("parent");
  // The parent is still at the origin here, so attaching to it does not shift the box.
  b->transform().SetParent(&parent->transform);
  parent->transform.SetPosition({0, 10, 0});
  // The box has gone up with its parent, and the old line is empty.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
  // Resizing at run time.
  b->SetSize({1, 1, 0.5f});
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
  // A sphere's radius scales with the largest axis.
  auto* s = Object::Create("ball")->AddComponent<SphereCollider>();
  s->transform().SetPosition({0, -20, 10});
  // The ray runs along Z, where the scale is 1, yet the radius becomes 0.5 * 3 = 1.5 and the hit
  // is at 8.5.
  s->transform().SetLocalScale({3, 1, 1});
  ASSERT_TRUE(Physics::Raycast({0, -20, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
  BoxCollider* t = Box("trigger", {0, 0, 3});
  t->SetIsTrigger(true);
  Box("solid", {0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, t);
  // An explicit mode decides for this one query.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity,
                               Physics::DefaultRaycastLayers, Physics::QTI::Ignore));
  EXPECT_EQ(hit.gameObject()->name, "solid");
  // This is the default for queries that name no mode; the explicit Collide below still wins over
  // it.
  Physics::queriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "solid");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity,
                               Physics::DefaultRaycastLayers, Physics::QTI::Collide));
  EXPECT_EQ(hit.collider, t);
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesOutOfIt) {
  // The origin lies inside this box, which spans -2 to 2. Neither its inner side nor a hit at
  // distance 0 may be reported.
  Box("around", {0, 0, 0}, Vec3(4));
  Box("ahead", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "ahead");
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  // Created out of order, so a result in order of creation would fail.
  Box("c", {0, 0, 9});
  Box("a", {0, 0, 3});
  Box("b", {0, 0, 6});
  Box("aside", {5, 0, 6});
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 2});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject()->name, "a");
  EXPECT_EQ(hits[1].gameObject()->name, "b");
  EXPECT_EQ(hits[2].gameObject()->name, "c");
  // The near faces are at 2.5, 5.5 and 8.5, so a reach of 7 takes in two.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 7).size(), 2u);
}

// A shooter's own body (its root and everything below it) is passed through; what lies beyond
// is what RaycastAll would give first once the body's hits are skipped.
TEST_F(RaycastTest, RaycastIgnoringPassesThroughOneHierarchy) {
  BoxCollider* body = Box("body", {0, 0, 2});
  Object* arm = Object::Create("arm", &body->transform());
  arm->transform.SetPosition({0, 0, 4});
  arm->AddComponent<BoxCollider>();
  Box("wall", {0, 0, 8});
  Box("far", {0, 0, 12});
  // Each row names the hierarchy to pass through and the first object that must stop the ray. In
  // the last row the body is skipped and a reach of 6 ends before the wall's face at 7.5, so
  // nothing is left.
  struct Case {
    const Transform* ignore;
    float reach;
    const char* expect;  // nullptr: nothing
  } cases[] = {
      {nullptr, 100, "body"},
      {&body->transform(), 100, "wall"},
      {&arm->transform, 100, "body"},  // only the arm and below
      {&body->transform(), 6, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Physics::RaycastIgnoring({0, 0, 0}, {0, 0, 1}, hit, c.reach,
                                          Physics::DefaultRaycastLayers, c.ignore);
    std::string got = found ? hit.gameObject()->name : "nothing";
    EXPECT_EQ(got, c.expect ? c.expect : "nothing") << "reach " << c.reach;
    // The same as walking every hit past the ignored ones.
    std::string walked = "nothing";
    // With nothing to ignore, the first hit is taken. The row that ignores the body needs
    // IsChildOf to be true for the transform itself, or the walk would stop at the root.
    for (const auto& h : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.reach))
      if (!c.ignore || !h.gameObject()->transform.IsChildOf(c.ignore)) {
        walked = h.gameObject()->name;
        break;
      }
    EXPECT_EQ(got, walked);
  }
}

TEST_F(RaycastTest, DegenerateQueriesFindNothing) {
  Box("box", {0, 0, 5});
  RaycastHit hit;
  // A zero vector has no direction to normalise, so the query must give up rather than compute
  // with NaN.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
  // The box lies behind the origin, and a ray does not reach backwards.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {NAN, 0, 1}, hit));
}

// The expected answer comes from asking each collider by itself, with no help from the world's
// search. A collider that the search wrongly skips, or a farther one that it prefers, shows up as
// a mismatch.
TEST_F(RaycastTest, AgreesWithTestingEveryColliderInTurn) {
  // A crowded field of every shape, turned and scaled, some on another layer.
  std::vector<Collider*> all;
  for (int i = 0; i < 150; ++i) {
    Object* o = Object::Create("c");
    // Every fourth object goes on layer 8, so the masked rays below have both hits and near misses
    // to tell apart.
    o->layer = i % 4 == 0 ? 8 : 0;
    o->transform.SetPosition(
        {Random::Range(-20.0f, 20.0f), Random::Range(-3.0f, 3.0f), Random::Range(-20.0f, 20.0f)});
    o->transform.SetEulerAngles(
        {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)});
    o->transform.SetLocalScale(Vec3(Random::Range(0.5f, 2.0f)));
    Collider* c;
    if (i % 3 == 0) {
      auto* b = o->AddComponent<BoxCollider>();
      b->SetSize({Random::Range(0.2f, 3.0f), Random::Range(0.2f, 3.0f), Random::Range(0.2f, 3.0f)});
      c = b;
    } else if (i % 3 == 1) {
      auto* s = o->AddComponent<SphereCollider>();
      s->SetRadius(Random::Range(0.2f, 1.5f));
      c = s;
    } else {
      auto* k = o->AddComponent<CapsuleCollider>();
      // In this branch i % 9 is 2, 5 or 8, and dividing by 3 gives 0, 1 or 2, so the three
      // directions take turns.
      k->SetDirection(static_cast<CapsuleCollider::Direction>(i % 9 / 3));
      k->SetRadius(Random::Range(0.2f, 1.0f));
      k->SetHeight(Random::Range(0.5f, 4.0f));
      c = k;
    }
    all.push_back(c);
  }
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    Vec3 from(Random::Range(-25.0f, 25.0f), Random::Range(-4.0f, 4.0f),
              Random::Range(-25.0f, 25.0f));
    Vec3 dir = glm::normalize(
        Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-0.3f, 0.3f), Random::Range(-1.0f, 1.0f)));
    // Odd rays are cut at 30 and even ones are endless, so both kinds of limit are compared.
    float maxDistance = i % 2 ? 30.0f : Physics::Infinity;
    // Every third ray sees only layer 8; the others use the default mask.
    int mask = i % 3 == 0 ? (1 << 8) : Physics::DefaultRaycastLayers;
    RaycastHit expected;
    // Starts at infinity so that the first collider hit is nearer than the starting value.
    expected.distance = Physics::Infinity;
    for (Collider* c : all) {
      RaycastHit h;
      // The order of the conditions matters: a collider tests its own shape without looking at the
      // layer, and h has a distance to compare only after its Raycast has succeeded.
      if (LayerMask::Contains(mask, c->gameObject()->layer) &&
          c->Raycast(Ray(from, dir), h, maxDistance) && h.distance < expected.distance)
        expected = h;
    }
    RaycastHit got;
    bool hit = Physics::Raycast(from, dir, got, maxDistance, mask);
    // The expected collider stays null when no collider was hit, so agreement on a miss is checked
    // as well.
    ASSERT_EQ(hit, expected.collider != nullptr) << "ray " << i;
    if (!hit) continue;
    ++hits;
    EXPECT_EQ(got.collider, expected.collider) << "ray " << i;
    EXPECT_NEAR(got.distance, expected.distance, 1e-4f);
    auto every = Physics::RaycastAll(from, dir, maxDistance, mask);
    // Stops the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(every.empty());
    EXPECT_EQ(every.front().collider, expected.collider);
  }
  // Keeps the comparison meaningful: if nearly all rays missed, both sides would agree without
  // proving much.
  EXPECT_GT(hits, 100);
}

TEST_F(RaycastTest, ResetEmptiesTheWorld) {
  Box("box", {0, 0, 5});
  EXPECT_EQ(Physics::colliderCount(), 1);
  // Takes effect at once: no frame runs before the count and the ray are checked.
  Engine::Reset();
  EXPECT_EQ(Physics::colliderCount(), 0);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
