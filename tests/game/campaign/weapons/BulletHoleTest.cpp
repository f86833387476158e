/*
 * Checks the two ways in which a blast kills. Touching its trigger sphere kills the owner of a
 * collider tagged "Enemy", whatever the mask says; StartBoom kills the enemies within 4 units on
 * the layers of destroyMask and logs the first collider. Tests of one way keep the other out, with
 * a mask of 0 or with a trigger shrunk to 0.1. The last test runs the shipped blast, where the
 * animation and not the test sets off the boom.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/campaign/BulletHole.h"
#include "game/campaign/enemies/CarHealth.h"
#include "game/enemies/EnemyHealth.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using engine::Object;
using engine::Vec3;

class BulletHoleTest : public WeaponsTest {
 protected:
  // An enemy with plenty of hit points; its collider on a child "Body" tagged "Enemy".
  game::EnemyHealth* MakeEnemy(const std::string& name, Vec3 at, int layer = 0) {
    // Health sits on the root and the tagged collider on a child, so a kill has to look upwards
    // from what was touched. InitHP comes after totalHealth, so that health starts at 1000.
    Object* root = Object::Create(name);
    root->transform.SetPosition(at);
    auto* h = root->AddComponent<game::EnemyHealth>();
    h->totalHealth = 1000;
    h->InitHP();
    Object* body = Object::Create(name + "Body", &root->transform);
    body->tag = "Enemy";
    body->layer = layer;
    body->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
    return h;
  }
  // A blast object made in code: a trigger sphere of radius 1.5.
  game::BulletHole* MakeBlast(Vec3 at, int mask) {
    Object* o = Object::Create("Blast");
    o->layer = 2;
    o->transform.SetPosition(at);
    auto* s = o->AddComponent<engine::SphereCollider>();
    s->SetRadius(1.5f);
    s->SetIsTrigger(true);
    auto* b = o->AddComponent<game::BulletHole>();
    b->destroyMask = mask;
    return b;
  }
};

// The near enemy's box begins at x = 0.6, well inside the sphere's 1.5; the far one's begins at
// 9.6. Nothing calls StartBoom, so the trigger alone does the killing.
TEST_F(BulletHoleTest, TouchingABlastKillsAnEnemyOutrightWhateverItsHitPoints) {
  game::EnemyHealth* near = MakeEnemy("Near", {1, 0, 0});
  game::EnemyHealth* far = MakeEnemy("Far", {10, 0, 0});
  engine::Ref<Object> nearObj = near->gameObject();
  MakeBlast({0, 0.5f, 0}, 0);  // the mask is for the area kill only
  RunFrames(2);
  EXPECT_TRUE(near->dead);
  EXPECT_FLOAT_EQ(near->health, 0);
  EXPECT_FALSE(far->dead);
  EXPECT_FLOAT_EQ(far->health, 1000);
  RunSeconds(3.1f);
  EXPECT_FALSE(nearObj);  // the body is removed 3 s later
}

TEST_F(BulletHoleTest, EnemiesHangingUnderTheEnemyRootAreKilledToo) {
  // Later waves spawn under the level's enemy root: the owner is the nearest health above.
  Object* enemyRoot = Object::Create("EnemyRoot");
  game::EnemyHealth* h = MakeEnemy("Late", {1, 0, 0});
  // The true keeps the world position, so the enemy stays within the blast's reach. The new parent
  // has no health, so a search that went straight to the topmost object would find none.
  h->transform().SetParent(&enemyRoot->transform, true);
  MakeBlast({0, 0.5f, 0}, 0);
  RunFrames(2);
  EXPECT_TRUE(h->dead);
}

TEST_F(BulletHoleTest, TheTriggerOnlyTakesCollidersTaggedEnemy) {
  game::EnemyHealth* h = MakeEnemy("Untagged", {1, 0, 0});
  // The tag is taken from the child with the collider, as the trigger looks at the collider's
  // object and not at the root.
  h->gameObject()->transform.GetChild(0)->gameObject()->tag = "Untagged";
  MakeBlast({0, 0.5f, 0}, 0);
  RunFrames(2);
  EXPECT_FALSE(h->dead);
}

// Here collider, tag and health share one object, so the search for the owner must begin at the
// touched object itself and not at its parent. It also covers CarHealth beside EnemyHealth.
TEST_F(BulletHoleTest, TouchingABlastKillsAnArmedCarThroughItsCollider) {
  Object* car = Object::Create("Car");
  car->tag = "Enemy";
  car->transform.SetPosition({1, 0, 0});
  car->AddComponent<engine::BoxCollider>()->SetSize({2, 1.5f, 4});
  auto* health = car->AddComponent<game::CarHealth>();
  health->totalHealth = health->health = 500;
  MakeBlast({0, 0.5f, 0}, 0);
  RunFrames(2);
  EXPECT_TRUE(health->dead);
}

struct BoomCase {
  const char* name;
  Vec3 enemyAt;
  int enemyLayer;
  int mask;
  bool killed;
  friend void PrintTo(const BoomCase& c, std::ostream* os) { *os << c.name; }
};

class StartBoomTest : public BulletHoleTest, public testing::WithParamInterface<BoomCase> {};

// Reach is measured to the collider, not to the enemy's centre. At x = 4.3 the box, 0.8 wide,
// begins at 3.9 and is hit; at x = 6 it begins at 5.6 and is not. In the last case the distance
// fits but layer 0 is not in the mask 1 << 9.
TEST_P(StartBoomTest, KillsTheEnemiesWithinFourUnitsOnTheMask) {
  const BoomCase& c = GetParam();
  // Far from the blast's own trigger, so only the area kill can reach it.
  game::BulletHole* b = MakeBlast({0, 0, 0}, c.mask);
  b->GetComponent<engine::SphereCollider>()->SetRadius(0.1f);
  game::EnemyHealth* e = MakeEnemy("Soldier", c.enemyAt, c.enemyLayer);
  RunFrames(1);
  b->StartBoom();
  EXPECT_EQ(e->dead, c.killed);
  // The log names the object with the collider, hence "SoldierBody" and not "Soldier".
  EXPECT_EQ(log.Contains("BOMB SoldierBody"), c.killed);
}

INSTANTIATE_TEST_SUITE_P(
    Reach, StartBoomTest,
    testing::Values(BoomCase{"Within", {3, 0, 0}, 9, 1 << 9, true},
                    BoomCase{"JustInsideTheRadius", {4.3f, 0, 0}, 9, 1 << 9, true},
                    BoomCase{"OutOfReach", {6, 0, 0}, 9, 1 << 9, false},
                    BoomCase{"OtherLayer", {3, 0, 0}, 0, 1 << 9, false}),
    [](const testing::TestParamInfo<BoomCase>& i) { return std::string(i.param.name); });

TEST_F(BulletHoleTest, ABoomWithNobodyAroundLogsNothing) {
  game::BulletHole* b = MakeBlast({0, 0, 0}, 1 << 9);
  RunFrames(1);
  b->StartBoom();
  EXPECT_FALSE(log.Contains("BOMB"));
}

TEST_F(BulletHoleTest, ABoomNamesTheFirstColliderAndSkipsTheDead) {
  game::EnemyHealth* dead = MakeEnemy("Dead", {2, 0, 0}, 9);
  // Only the flag is set and health stays at 1000. A second kill would bring it to 0, which the
  // last check would notice.
  dead->dead = true;
  game::EnemyHealth* alive = MakeEnemy("Alive", {0, 0, 3}, 9);
  game::BulletHole* b = MakeBlast({0, 0, 0}, 1 << 9);
  b->GetComponent<engine::SphereCollider>()->SetRadius(0.1f);
  RunFrames(1);
  b->StartBoom();
  // Two colliders are within reach, yet one boom writes one line.
  EXPECT_EQ(log.Count("BOMB "), 1);
  EXPECT_TRUE(alive->dead);
  EXPECT_FLOAT_EQ(dead->health, 1000);  // not killed a second time
}

// From (0, 0, -3) the nearest point of the enemy's box is (2.6, 0, -0.4), about 3.7 units away:
// beyond the trigger but inside the 4 units of the boom. The enemy is on layer 0, so the shipped
// mask must include that layer.
TEST_F(BulletHoleTest, TheShippedBlastBoomsAtTheEndOfItsAnimation) {
  game::EnemyHealth* e = MakeEnemy("Soldier", {3, 0, 0}, 0);
  Object* blast = engine::Instantiate(engine::LoadTemplate("prefabs/effects/Blast").get(),
                                      Vec3(0, 0, -3), engine::Quat(1, 0, 0, 0));
  ASSERT_NE(blast, nullptr);
  ASSERT_NE(blast->GetComponent<game::BulletHole>(), nullptr);
  ASSERT_NE(blast->GetComponent<engine::Animator>(), nullptr);
  RunFrames(2);
  EXPECT_FALSE(e->dead);  // out of the trigger's reach
  RunSeconds(0.5f);
  EXPECT_TRUE(e->dead);  // within 4 units of the boom
  EXPECT_TRUE(log.Contains("BOMB SoldierBody"));
}

}  // namespace
}  // namespace weapons_test
