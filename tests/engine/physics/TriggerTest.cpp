/*
 * Checks which trigger contacts are reported between a box zone around the origin and a capsule
 * player, through listeners that record the name of whatever entered. The tests change positions,
 * flags or parents directly, then run fixed steps and read the lists, because a change shows up as
 * a contact only once the physics has stepped. Lists are not cleared within a test, so a later
 * count includes the earlier entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records every trigger contact its object hears about.
struct Listener : Component {
  // Holds copies of the names in order of arrival, so a list can be compared without touching the
  // other object again.
  std::vector<std::string> heard;
  void OnTriggerEnter(Collider* other) override { heard.push_back(other->gameObject()->name); }
};

class TriggerTest : public testing_support::EngineTest {
 protected:
  // The zone spans -1 to 1 on each axis and the player waits at x = 10, so the frames run here
  // record no contact and the tests start from empty lists.
  void SetUp() override {
    EngineTest::SetUp();
    Object* z = Object::Create("zone");
    zone = z->AddComponent<BoxCollider>();
    zone->SetSize({2, 2, 2});
    zone->SetIsTrigger(true);
    zoneEars = z->AddComponent<Listener>();
    Object* p = Object::Create("player");
    p->transform.SetPosition({10, 0, 0});
    body = p->AddComponent<CapsuleCollider>();
    playerEars = p->AddComponent<Listener>();
    RunFrames(2);
  }
  // One fixed step per frame at 50 Hz.
  void Step(int n = 1) { RunFrames(n, 0.02f); }
  BoxCollider* zone = nullptr;
  CapsuleCollider* body = nullptr;
  Listener* zoneEars = nullptr;
  Listener* playerEars = nullptr;
};

TEST_F(TriggerTest, FiresOnceOnEntryForBothObjects) {
  EXPECT_TRUE(zoneEars->heard.empty());
  body->transform().SetPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"player"}));
  EXPECT_EQ(playerEars->heard, (std::vector<std::string>{"zone"}));
  // Staying, and moving about inside, fires nothing more.
  body->transform().SetPosition({0.2f, 0.3f, 0});
  Step(5);
  EXPECT_EQ(zoneEars->heard.size(), 1u);
  EXPECT_EQ(playerEars->heard.size(), 1u);
}

// The step at x = 10 lets the physics see the pair apart; the return is then a new entry, which
// brings each list to two.
TEST_F(TriggerTest, FiresAgainAfterExitAndReentry) {
  body->transform().SetPosition({0, 0, 0});
  Step();
  body->transform().SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(zoneEars->heard.size(), 1u);
  body->transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(zoneEars->heard.size(), 2u);
  EXPECT_EQ(playerEars->heard.size(), 2u);
}

TEST_F(TriggerTest, TriggerMovedByItsTransformFires) {
  // The zone now spans x = 8.5 to 10.5, around the player that has not moved from 10.
  zone->transform().SetPosition({9.5f, 0, 0});
  Step();
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"player"}));
  // Through a parent.
  Object* carrier = Object::Create("carrier");
  // The carrier is still at the origin, so parenting leaves the zone at x = 9.5. Moving the
  // carrier to -20 takes the zone to -10.5, away from the player, and moving it back to 0 makes
  // the second entry.
  zone->transform().SetParent(&carrier->transform);
  carrier->transform.SetPosition({-20, 0, 0});
  Step();
  carrier->transform.SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(zoneEars->heard.size(), 2u);
}

TEST_F(TriggerTest, NearMissDoesNotFire) {
  // Capsule radius 0.5; the zone's face is at x = 1: a gap of 0.05.
  body->transform().SetPosition({1.55f, 0, 0});
  Step(3);
  EXPECT_TRUE(zoneEars->heard.empty());
  // The capsule now reaches x = 1.45 - 0.5 = 0.95, which is 0.05 inside the face.
  body->transform().SetPosition({1.45f, 0, 0});
  Step();
  EXPECT_EQ(zoneEars->heard.size(), 1u);
}

TEST_F(TriggerTest, DisabledCollidersDoNotFireAndReenablingInsideEntersAgain) {
  body->SetEnabled(false);
  body->transform().SetPosition({0, 0, 0});
  Step(3);
  EXPECT_TRUE(zoneEars->heard.empty());
  // The body has not moved since it was switched off, so enabling it inside the zone is itself the
  // entry.
  body->SetEnabled(true);
  Step();
  EXPECT_EQ(zoneEars->heard.size(), 1u);
  // A disabled trigger neither.
  zone->SetEnabled(false);
  // This step runs with the zone off and ends the contact, so the next one counts as new.
  Step();
  zone->SetEnabled(true);
  Step();
  EXPECT_EQ(zoneEars->heard.size(), 2u);
  // An inactive object neither.
  body->gameObject()->SetActive(false);
  Step(2);
  EXPECT_EQ(zoneEars->heard.size(), 2u);
}

TEST_F(TriggerTest, TwoSolidsNeverFire) {
  zone->SetIsTrigger(false);
  body->transform().SetPosition({0, 0, 0});
  Step(3);
  EXPECT_TRUE(zoneEars->heard.empty());
  EXPECT_TRUE(playerEars->heard.empty());
  // The pair already overlaps, so turning the flag on is enough to report an entry.
  zone->SetIsTrigger(true);
  Step();
  EXPECT_EQ(zoneEars->heard.size(), 1u);
}

TEST_F(TriggerTest, PartsOfOneBodyDoNotTriggerEachOther) {
  // A sensor child inside its own parent's body hears only outsiders.
  Object* sensor = Object::Create("sensor", &body->gameObject()->transform);
  auto* s = sensor->AddComponent<SphereCollider>();
  s->SetIsTrigger(true);
  // The sensor sits at the centre of the player and reaches twice as far as the capsule's 0.5.
  s->SetRadius(1);
  auto* ears = sensor->AddComponent<Listener>();
  Step(3);
  EXPECT_TRUE(ears->heard.empty());
  EXPECT_TRUE(playerEars->heard.empty());
  body->transform().SetPosition({1.8f, 0, 0});  // the sensor reaches the zone, the body not
  Step();
  // At x = 1.8 the sensor reaches down to 0.8, past the face at 1, while the capsule stops at 1.3.
  // The contact goes to the sensor's own listener and not up to its parent.
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"zone"}));
  EXPECT_TRUE(playerEars->heard.empty());
}

TEST_F(TriggerTest, SphereTriggerAgainstBox) {
  Object* s = Object::Create("pickup");
  s->transform.SetPosition({0, 5, 0});
  auto* sphere = s->AddComponent<SphereCollider>();
  sphere->SetIsTrigger(true);
  auto* ears = s->AddComponent<Listener>();
  Step();
  EXPECT_TRUE(ears->heard.empty());
  // The lowest point of the sphere is 1.45 - 0.5 = 0.95, just under the top face.
  s->transform.SetPosition({0, 1.45f, 0});  // radius 0.5 over the zone's top at 1
  Step();
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"zone"}));
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"pickup"}));
}

TEST_F(TriggerTest, HandlerMayDestroyOrDisableDuringDelivery) {
  struct Killer : Component {
    void OnTriggerEnter(Collider* other) override {
      other->SetEnabled(false);
      Object::Destroy(gameObject());
    }
  };
  // Added after the zone's listener, so that listener still records the contact before the object
  // is destroyed.
  zone->gameObject()->AddComponent<Killer>();
  // The reference turns false once the object is destroyed, which the raw zone pointers cannot
  // show; they must not be used after the step.
  Ref<Object> zoneObject = zone->gameObject();
  body->transform().SetPosition({0, 0, 0});
  Step();
  // The zone's listener and killer heard it; the player was switched off before its turn.
  EXPECT_FALSE(zoneObject);
  EXPECT_FALSE(body->enabled());
  EXPECT_TRUE(playerEars->heard.empty());
  Step(2);
  // The zone's collider went with its object and the player's is disabled, so neither is counted.
  EXPECT_EQ(Physics::colliderCount(), 0);
}

}  // namespace
