/*
 * Checks which colliders a sphere query finds, by placing shapes at known distances from the
 * origin and querying with radii just below and just above them. Make builds an object with one
 * collider, and Names turns the result into a list that can be compared. No test here runs a frame
 * between an edit and the next query, so moves, turns, resizes and switches must be picked up by
 * the query itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class OverlapTest : public testing_support::EngineTest {};

// Sorted, so the comparisons do not depend on the order in which a query returns its hits.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->gameObject()->name);
  std::sort(out.begin(), out.end());
  return out;
}

// Leaves the collider at its default size, which the distances below count on: a box of side 1, a
// sphere or capsule of radius 0.5.
template <class T>
T* Make(const char* name, Vec3 pos, int layer = 0) {
  Object* o = Object::Create(name);
  o->transform.SetPosition(pos);
  o->layer = layer;
  return o->AddComponent<T>();
}

TEST_F(OverlapTest, FindsExactlyTheShapesWithinTheRadius) {
  // A unit box whose nearest corner lies at distance sqrt(3)*1.5 - ... from the centre: the
  // box spans 1..2 on every axis, so its corner (1,1,1) is sqrt(3) = 1.732 away.
  Make<BoxCollider>("corner box", {1.5f, 1.5f, 1.5f});
  Make<SphereCollider>("sphere", {0, 0, 2.4f});                 // surface at 1.9
  Make<SphereCollider>("far sphere", {0, 0, -2.6f});            // surface at 2.1
  auto* cap = Make<CapsuleCollider>("capsule", {-2.3f, 0, 0});  // radius 0.5: surface at 1.8
  // The extra height runs along Y, so the nearest point stays on the side, at 2.3 - 0.5 = 1.8.
  cap->SetHeight(4);
  Make<BoxCollider>("inside", {0, 0, 0});
  // The corner box's AABB overlaps a sphere of radius 1.7, but its corner does not.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.7f)), (std::vector<std::string>{"inside"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.75f)),
            (std::vector<std::string>{"corner box", "inside"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f)),
            (std::vector<std::string>{"capsule", "corner box", "inside", "sphere"}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.2f).size(), 5u);
}

TEST_F(OverlapTest, RotatedBoxCornerJustOutsideIsNotFound) {
  // A 2x2x2 box turned 45 degrees about Y at x = 3: its nearest edge is at x = 3 - sqrt(2).
  auto* b = Make<BoxCollider>("box", {3, 0, 0});
  b->SetSize({2, 2, 2});
  b->transform().SetEulerAngles({0, 45, 0});
  // About 1.586. The face of an unturned box would be at 2, so the second query also shows that
  // the turn is applied.
  float edge = 3 - std::sqrt(2.0f);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, edge - 0.01f).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, edge + 0.01f).size(), 1u);
}

TEST_F(OverlapTest, ACapsuleThatMovesOrTurnsIsFoundWhereItIsNow) {
  auto* cap = Make<CapsuleCollider>("capsule", {0, 0, 0});  // radius 0.5, 2 tall along Y
  // The query sphere lies wholly inside the capsule: shapes count as solid, not as surfaces.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
  cap->transform().SetPosition({6, 0, 0});
  // The side is now at 6 - 0.5 = 5.5, between the two radii.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5.4f).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.6f).size(), 1u);
  EXPECT_NEAR(cap->bounds().center.x, 6, 1e-5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4);
  // Lying along X, its end cap reaches 1 unit towards the origin.
  cap->transform().SetEulerAngles({0, 0, 90});
  // The cap now ends at 6 - 1 = 5; standing upright, the capsule would be missed at 5.1.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.1f).size(), 1u);
}

TEST_F(OverlapTest, HonoursMasksTriggersAndEnabledState) {
  // The four spheres have their surfaces 0.5 from the origin, so distance excludes none of them
  // and only the filters decide.
  Make<SphereCollider>("default", {1, 0, 0});
  Make<SphereCollider>("enemy", {-1, 0, 0}, 8);
  auto* t = Make<SphereCollider>("trigger", {0, 1, 0});
  t->SetIsTrigger(true);
  auto* off = Make<SphereCollider>("off", {0, -1, 0});
  off->SetEnabled(false);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, 1 << 8)),
            (std::vector<std::string>{"enemy"}));
  // Triggers are found by default, and disabled colliders are not.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)),
            (std::vector<std::string>{"default", "enemy", "trigger"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, Physics::AllLayers, Physics::QTI::Ignore)),
            (std::vector<std::string>{"default", "enemy"}));
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 1, 1 << 8));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1, 1 << 9));
  // A negative radius finds nothing, even with colliders this close.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(OverlapTest, FollowsMovesAndResizes) {
  auto* s = Make<SphereCollider>("s", {5, 0, 0});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
  // The surface comes to 5 - 4.2 = 0.8, inside the query.
  s->SetRadius(4.2f);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
  // The surface is back out at 10 - 4.2 = 5.8.
  s->transform().SetPosition({10, 0, 0});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
  s->transform().SetLocalScale({2, 2, 2});  // radius 8.4 reaches to 1.6
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.5f).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.7f).size(), 1u);
}

TEST_F(OverlapTest, ColliderHelpersAgreeWithThePose) {
  auto* b = Make<BoxCollider>("b", {0, 0, 0});
  b->SetCenter({0, 1, 0});
  b->SetSize({2, 2, 2});
  // The scale applies to the size: half of 2 times 2 gives an extent of 2 along X, while Y keeps
  // its extent of 1 and its centre at 1.
  b->transform().SetLocalScale({2, 1, 1});
  Bounds bb = b->bounds();
  EXPECT_NEAR(bb.center.y, 1, 1e-5f);
  EXPECT_NEAR(bb.extents.x, 2, 1e-5f);
  EXPECT_NEAR(bb.extents.y, 1, 1e-5f);
  Vec3 q = b->ClosestPoint({10, 1, 0});
  EXPECT_NEAR(q.x, 2, 1e-5f);
  RaycastHit hit;
  EXPECT_TRUE(b->Raycast(Ray({-10, 1, 0}, {1, 0, 0}), hit, 100));
  // From -10 to the face at -2 is 8, so the limit of 7 in the next query falls one short.
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  EXPECT_FALSE(b->Raycast(Ray({-10, 1, 0}, {1, 0, 0}), hit, 7));
}

TEST_F(OverlapTest, BrokenTransformKeepsTheLastGoodPose) {
  auto* s = Make<SphereCollider>("s", {0, 0, 3});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.6f).size(), 1u);
  // The query must go on using z = 3, where the surface at 2.5 is within 2.6; the two rays confirm
  // that place.
  s->transform().SetPosition({NAN, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.6f).size(), 1u);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(log.Contains("non-finite transform"));
  // A finite position is followed again: the surface is now at 9.5.
  s->transform().SetPosition({0, 0, 10});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2.6f).empty());
}

}  // namespace
