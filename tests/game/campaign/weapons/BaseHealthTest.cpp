/*
 * Checks how damage travels from a shot to the health components. A hit is sent to the struck
 * object and on to its parents, each receiver's HitCallback hands the record to its TakeDamage,
 * and RecordingHealth keeps what arrives. The tests take this path in three ways: a direct call, a
 * real shot from the fixture's gun, and a bare message up the hierarchy.
 */
#include <gtest/gtest.h>

#include "engine/core/Messages.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/BaseHealth.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using engine::Object;
using engine::Vec3;

class BaseHealthTest : public WeaponsTest {};

// The call goes through a base pointer, so it reaches the recording class only by way of the
// virtual TakeDamage. Each field has a value of its own, so a lost or swapped one shows.
TEST_F(BaseHealthTest, HitCallbackPassesTheRecordToTheDerivedTakeDamage) {
  Object* o = Object::Create("Crate");
  auto* h = o->AddComponent<RecordingHealth>();
  auto* box = o->AddComponent<engine::BoxCollider>();
  Object* shooterObj = Object::Create("Shooter");
  game::BaseHealth::DamageInfo info;
  info.location = {1, 2, 3};
  info.direction = {0, 0, 1};
  info.damage = 12.5f;
  info.bodyPart = box;
  info.origin = shooterObj;
  game::BaseHealth* base = h;
  base->HitCallback(info);
  ASSERT_EQ(h->hits.size(), 1u);
  EXPECT_EQ(h->hits[0].location, Vec3(1, 2, 3));
  EXPECT_EQ(h->hits[0].direction, Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(h->hits[0].damage, 12.5f);
  EXPECT_EQ(h->hits[0].bodyPart, box);
  EXPECT_EQ(h->hits[0].origin, shooterObj);
}

TEST_F(BaseHealthTest, AShotReachesTheHealthOnAParentOfTheHitCollider) {
  MakeShooter({{1, 30}});
  // Soldier (health) > Spine > Head (collider): the shot hits the head.
  Object* soldier = Object::Create("Soldier");
  soldier->transform.SetPosition({0, 0, 12});
  auto* health = soldier->AddComponent<RecordingHealth>();
  Object* spine = Object::Create("Spine", &soldier->transform);
  Object* head = Object::Create("Head", &spine->transform);
  head->transform.SetLocalPosition({0, 1.5f, 0});
  auto* headBox = head->AddComponent<engine::BoxCollider>();
  headBox->SetSize({3, 3, 1});
  auto* headHealth = head->AddComponent<RecordingHealth>();  // the part itself hears it too
  Object* bystander = Object::Create("Bystander");
  auto* other = bystander->AddComponent<RecordingHealth>();
  // At rate 1 a shot is due on the sixth frame of holding, so six frames give exactly one hit of
  // 30.
  Hold(6);
  ASSERT_EQ(health->hits.size(), 1u);
  EXPECT_EQ(headHealth->hits.size(), 1u);
  EXPECT_TRUE(other->hits.empty());
  // The receiver two levels up still learns which collider was struck, not merely that something
  // below it was.
  EXPECT_EQ(health->hits[0].bodyPart, headBox);
  EXPECT_FLOAT_EQ(health->hits[0].damage, 30);
}

TEST_F(BaseHealthTest, AnInactiveParentDoesNotReceive) {
  Object* root = Object::Create("Root");
  auto* rootHealth = root->AddComponent<RecordingHealth>();
  Object* part = Object::Create("Part", &root->transform);
  auto* partHealth = part->AddComponent<RecordingHealth>();
  game::DamageInfo info;
  // The result is the number of receivers: the part itself and the root.
  EXPECT_EQ(engine::SendMessageUpwards(part, &game::IHitCallback::HitCallback, info), 2);
  root->SetActive(false);
  // Switching off the root makes the part inactive in the hierarchy too, so neither receives and
  // the result is 0, not 1. The counts below therefore stay at the one hit from before.
  EXPECT_EQ(engine::SendMessageUpwards(part, &game::IHitCallback::HitCallback, info), 0);
  EXPECT_EQ(rootHealth->hits.size(), 1u);
  EXPECT_EQ(partHealth->hits.size(), 1u);
}

}  // namespace
}  // namespace weapons_test
