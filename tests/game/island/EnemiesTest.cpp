// Island enemies on the shipped scene: snipers, the range they fire within, moving on or staying,
// their bullets and missiles, and a death that empties the current wave.
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/island/enemies/IslandEnemyBullet.h"
#include "game/island/enemies/IslandMisslile.h"
#include "tests/game/island/IslandFixture.h"

namespace island_test {
namespace {

using engine::Object;
using engine::Vec3;
using State = game::EnemyBase::ENEMY_STATE;
using Type = game::EnemyBase::ENEMY_TYPE;

// SetUp parks the boat in range of island 0 and silences the waves and stops, so that the enemies
// on the beach are the ones a test asks for. A test usually calls OnlyKind, then Spawn, since the
// kind is drawn at the spawn, and then runs frames until an enemy reaches the state it needs.
// Projectile skips the enemies and launches a bullet or missile along a chosen line. Tests that
// measure damage first put the player's health back to 200.
class EnemiesTest : public IslandTest {
 protected:
  void SetUp() override {
    IslandTest::SetUp();
    Anchor();
    // The boat waits off island 0, in range of its beach.
    const auto& path = boat().boatPath->Path();
    // The boat keeps its distance in path units, so the world distance along the path is divided
    // by the unit: with a unit of 10, 30 along the path would be 3.
    boat().distance =
        path.ClosestDistance(gm().islandData[0].boatEvents[0]->transform().position()) /
        boat().PathUnit();
    // Anchor has set the speed to zero, so the boat has to be put at its new distance by hand.
    boat().Place();
    // Health this high keeps long runs under fire from ending in a game over, which would stop the
    // time.
    gm().playerHp = gm().playerMaxHp = 1e9f;
    // Only the enemies a test spawns: wave 0's own spawn is called off, and no stop fires.
    gm().StopAllCoroutines();
    for (auto& island : gm().islandData)
      for (auto& e : island.boatEvents) e->isArrived = true;
  }
  // Every enemy spawned from now is of this kind.
  void OnlyKind(int k) {
    // A chance of 10 covers every draw from 0 to 9 and a chance of 0 covers none. Kind 0 is what
    // remains when neither of the others is drawn, so its own chance needs no change.
    auto& m = gm().enemyModelList;
    m[2].chance = k == 2 ? 10 : 0;
    m[1].chance = k == 1 ? 10 : 0;
  }
  // Returns just the newcomers. They are added at the end of the wave's list and Living keeps its
  // order, so they start at the old count; this needs the earlier enemies to stay alive during the
  // call.
  std::vector<game::IslandEnemyController*> Spawn(size_t n) {
    game::IslandWave* w = gm().CurrentWave();
    size_t before = Living(w).size();
    gm().RestartWave(static_cast<float>(n));
    auto all = Living(w);
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  game::EnemyPoint* PointOf(engine::Transform* t) {
    return t->gameObject()->GetComponent<game::EnemyPoint>();
  }
  // The target is the aim point, not the end of the flight, and must differ from the start to give
  // a direction. The checks are EXPECT because ASSERT can't be used in a function that returns a
  // value.
  engine::Object* Projectile(const char* name, Vec3 from, Vec3 to) {
    Object* o = engine::Instantiate(
        engine::Prefab("prefabs/island/enemies/projectiles/" + std::string(name)), from,
        engine::math::LookRotation(to - from));
    EXPECT_TRUE(o);
    EXPECT_TRUE(game::IslandEnemyBullet::Launch(*o, from, to));
    return o;
  }
};

TEST_F(EnemiesTest, ASniperNeverMovesAndItsPointStaysTakenAfterItsDeath) {
  OnlyKind(2);
  auto snipers = Spawn(1);
  ASSERT_EQ(snipers.size(), 1u);
  auto* s = snipers[0];
  EXPECT_EQ(s->currentType, Type::Sniper);
  Vec3 at = s->transform().position();
  // The only enemy spawned is given the first point, which is marked as taken although the sniper
  // keeps no target.
  engine::Transform* point = gm().CurrentWave()->enemyPatrolPoint[0].get();
  EXPECT_TRUE(PointOf(point)->isTargeted) << "its assignment marks a point";
  EXPECT_FALSE(s->nextPatrolTarget);
  RunSeconds(12);
  EXPECT_LT(engine::math::Distance(s->transform().position(), at), 0.01f);
  EXPECT_NE(s->currentState, State::Patrol);
  Kill(s);
  EXPECT_TRUE(PointOf(point)->isTargeted) << "no target of its own to free";
}

TEST_F(EnemiesTest, BeyondFortyUnitsAnEnemyWaitsInShootWithItsTimerHeld) {
  OnlyKind(0);
  auto e = Spawn(1)[0];
  ASSERT_TRUE(RunUntil([&] { return e->currentState == State::Shoot; }, 30));
  // The boat moves off, out of range.
  boat().distance += 120 / boat().PathUnit();
  boat().Place();
  // The enemy needs a frame to measure the new distance before it is read.
  RunFrames(2);
  ASSERT_GE(e->distance, game::IslandEnemyController::kRange);
  float timer = e->timerToShoot;
  RunSeconds(6);
  EXPECT_EQ(e->currentState, State::Shoot);
  EXPECT_FLOAT_EQ(e->timerToShoot, timer);
}

TEST_F(EnemiesTest, WithNoFreePointLeftItReloadsAndFiresAgainWhereItStands) {
  OnlyKind(0);
  auto e = Spawn(1)[0];
  // With zero it would move on after every volley, so staying put can only come from the lack of a
  // free point.
  e->numberStandMax = 0;
  ASSERT_TRUE(RunUntil([&] { return e->currentState == State::StandToLook; }, 30));
  for (auto& p : gm().CurrentWave()->enemyPatrolPoint) PointOf(p.get())->isTargeted = true;
  Vec3 at = e->transform().position();
  // The first wait reaches the volley and the second its end, so the state is read in the frame
  // the enemy has chosen what to do next.
  ASSERT_TRUE(RunUntil([&] { return e->currentState == State::Shoot; }, 30));
  ASSERT_TRUE(RunUntil([&] { return e->currentState != State::Shoot; }, 30));
  EXPECT_EQ(e->currentState, State::Reload);
  EXPECT_EQ(e->currentStand, 0);
  EXPECT_LT(engine::math::Distance(e->transform().position(), at), 0.05f);
}

TEST_F(EnemiesTest, WithStandMaxZeroAnEnemyMovesOnAfterEveryVolley) {
  OnlyKind(0);
  auto e = Spawn(1)[0];
  e->numberStandMax = 0;
  ASSERT_TRUE(RunUntil([&] { return e->currentState == State::StandToLook; }, 30));
  // The target is read before the volley, because moving on replaces it.
  engine::Transform* first = e->nextPatrolTarget.get();
  ASSERT_TRUE(RunUntil([&] { return e->currentState == State::Shoot; }, 30));
  ASSERT_TRUE(RunUntil([&] { return e->currentState != State::Shoot; }, 30));
  EXPECT_EQ(e->currentState, State::Patrol);
  EXPECT_NE(e->nextPatrolTarget.get(), first);
  EXPECT_FALSE(PointOf(first)->isTargeted) << "its old point is free again";
}

TEST_F(EnemiesTest, ABulletFliesTenUnitsPastItsAimPointAndVanishes) {
  Vec3 from(0, 80, 0);  // high over the sea: nothing to touch
  Object* b = Projectile("Bullet", from, from + Vec3(5, 0, 0));
  // The reference turns null when the object is destroyed, while the plain pointer would be left
  // dangling.
  engine::Ref<Object> alive = b;
  Vec3 last = from;
  // The position is taken before each frame, as none can be read once the bullet is gone. It may
  // therefore be up to one step short of 5 + 10 = 15 units, which the tolerance of 0.6 covers.
  for (int i = 0; i < 120 && alive; ++i) {
    last = alive->transform.position();
    RunFrames(1);
  }
  EXPECT_FALSE(alive);
  EXPECT_NEAR(engine::math::Distance(last, from), 15, 0.6f);
}

TEST_F(EnemiesTest, AMissileOnThePlayerBurstsDamagesOnceAndGoes) {
  // At 1e9 neighbouring floats lie 64 apart, so a small loss would be rounded away; from 200 it
  // can be measured.
  gm().playerHp = gm().playerMaxHp = 200;
  Vec3 target = gm().playerBoat->transform.position() + Vec3(0, 1.65f, 0);
  // Stand the gunner up: a crouched one is under the line.
  game::PlayerBoat::Instance->Fire();
  Object* m = Projectile("Missile", target + Vec3(0, 0, 12), target);
  auto* bullet = m->GetComponent<game::IslandEnemyBullet>();
  const float damage = bullet->damage;  // read now: the missile is gone by the last check
  engine::Ref<Object> alive = m;
  ASSERT_TRUE(RunUntil([&] { return bullet->spent(); }, 3));
  // A few more frames in contact give a second hit the chance to show.
  RunFrames(3);
  EXPECT_FLOAT_EQ(gm().playerHp, 200 - damage);
  EXPECT_TRUE(bullet->explosionEffect->activeSelf());
  EXPECT_FALSE(bullet->mesh->activeSelf());
  EXPECT_EQ(bullet->speed, 0);
  // Three frames and 1.3 s make about 1.35 s, still before the removal at 1.5 s; the next 0.3 s go
  // past it.
  RunSeconds(1.3f);
  EXPECT_TRUE(alive);
  RunSeconds(0.3f);
  EXPECT_FALSE(alive) << "removed 1.5 s after the burst";
  EXPECT_FLOAT_EQ(gm().playerHp, 200 - damage) << "once";
}

TEST_F(EnemiesTest, ABulletThatHitsTheGroundLeavesItsMarkAndGoesAtOnce) {
  Vec3 sand = gm().islandData[0].IslandAmmoPoint[0]->position();
  // The aim point lies one unit under the sand, so the bullet must cross the surface on its way.
  Object* b = Projectile("Bullet", sand + Vec3(0, 3, 0), sand - Vec3(0, 1, 0));
  auto* bullet = b->GetComponent<game::IslandEnemyBullet>();
  ASSERT_TRUE(bullet->bulleHole);
  engine::Ref<Object> alive = b;
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 2));
  EXPECT_TRUE(Object::Find("Spark")) << "its mark";
  EXPECT_FLOAT_EQ(gm().playerHp, gm().playerMaxHp) << "no one hurt";
}

TEST_F(EnemiesTest, AMissileShotDownStopsBurstsAndHurtsNoOne) {
  gm().playerHp = gm().playerMaxHp = 200;
  Vec3 target = gm().playerBoat->transform.position() + Vec3(0, 1.65f, 0);
  Object* m = Projectile("Missile", target + Vec3(0, 20, 30), target);
  RunFrames(10);
  auto* missile = m->GetComponent<game::IslandMisslile>();
  auto* bullet = m->GetComponent<game::IslandEnemyBullet>();
  ASSERT_TRUE(missile && bullet);
  // The position is taken just before the hit, to be compared after ten frames in which a flying
  // missile would have moved on.
  Vec3 at = m->transform.position();
  game::DamageInfo hit;
  hit.location = at;
  // One more than its health brings it down with a single hit.
  hit.damage = missile->health + 1;
  engine::SendMessageUpwards(m, &game::IHitCallback::HitCallback, hit);
  engine::Ref<Object> alive = m;
  RunFrames(10);
  EXPECT_LT(engine::math::Distance(m->transform.position(), at), 1e-4f) << "stops in the air";
  EXPECT_TRUE(bullet->explosionEffect->activeSelf());
  EXPECT_FALSE(bullet->mesh->activeSelf());
  EXPECT_FALSE(m->GetComponent<engine::BoxCollider>()->enabled());
  RunSeconds(1.5f);
  EXPECT_FALSE(alive);
  EXPECT_FLOAT_EQ(gm().playerHp, 200);
}

TEST_F(EnemiesTest, KillingAnEarlierWavesEnemyRefillsANewWaveStillEmpty) {
  OnlyKind(0);
  // Two are spawned so that wave 0 still has a living enemy after the kill. The refill then
  // follows from the current wave being empty, not from the victim's own wave.
  auto old = Spawn(2);
  ASSERT_EQ(old.size(), 2u);
  // The next stop starts wave 1, whose spawn waits out its delay: its list is still empty.
  gm().currentWave = 1;
  game::IslandWave* w1 = gm().CurrentWave();
  ASSERT_TRUE(Living(w1).empty());
  Kill(old[0]);
  EXPECT_EQ(Living(w1).size(), 4u) << "four at once";
  EXPECT_EQ(gm().totalEnemyKill, 1);
  // The body stays listed in its own wave until that wave is used again.
  game::IslandWave* w0 = gm().WaveAt(0, 0);
  // The list itself is counted here, since Living would leave out the body.
  EXPECT_EQ(w0->enemyControlList.size(), 2u);
  gm().currentWave = 0;
  gm().GenEnemies();
  for (auto& e : w0->enemyControlList)
    EXPECT_NE(e->currentState, State::Die) << "the dead were dropped before the spawn";
}

TEST_F(EnemiesTest, AnIslandEnemyFiresIslandBulletsThatReachTheStandingGunner) {
  gm().playerHp = gm().playerMaxHp = 200;
  OnlyKind(0);
  Spawn(4);
  // Up and firing the whole time: the bursts come in.
  gun().OnHoldStart();
  cams().cameraRoot->SetLocalEulerAngles({300, 0, 0});  // at the sky: nothing of theirs is hit
  ASSERT_TRUE(RunUntil([&] { return gm().playerHp < 200; }, 30));
  gun().OnHoldEnd();
  // A bullet that hit may already be gone, so lost health counts as proof too: no bullets left and
  // health at 190 still gives 10.
  EXPECT_GE(Object::FindObjectsOfType<game::IslandEnemyBullet>().size() +
                static_cast<size_t>(200 - gm().playerHp),
            1u);
}

}  // namespace
}  // namespace island_test
