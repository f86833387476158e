// Enemy projectiles against the player's hit box, and the enemy guns' bursts and volleys.
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/enemies/ProjectileMisslile.h"
#include "tests/support/EnemyFixture.h"

using engine::Vec3;
using game::GameManager;
using game::ProjectileEnemy;
using GS = GameManager::GAME_STATE;

namespace {

// Remembers where its object was when it was removed.
class WhereRemoved : public engine::Component {
 public:
  Vec3* out = nullptr;
  // Runs while the object is being removed, when its transform can still be read. With no target
  // set it records nothing.
  void OnDestroy() override {
    if (out) *out = transform().position();
  }
};

class ProjectileTest : public testing_support::EnemyTest {
 protected:
  // A level with one idle soldier far off; the player stands at the origin.
  void Start() {
    StartLevel({.segments = {{{.enemies = {{.spawn = {30, 0, 60}}}, .points = {{30, 0, 60}}}}}});
  }
  // Places the projectile at the start point, turned towards the aim point, and then tells it
  // both. The two points must differ, or there is no direction to turn to. Returns null when the
  // prefab gives no object or the object has no projectile component, so callers that may meet
  // this assert on the result.
  ProjectileEnemy* Fire(const char* prefab, Vec3 from, Vec3 at) {
    engine::Object* o = engine::Instantiate(engine::LoadTemplate(prefab).get(), from,
                                            engine::math::LookRotation(at - from));
    auto* p = o ? o->GetComponent<ProjectileEnemy>() : nullptr;
    if (p) p->Init(from, at);
    return p;
  }
  // Runs until the projectile is gone (or the time is up); returns where it was removed.
  Vec3 FlyOut(ProjectileEnemy* p, float seconds = 3) {
    engine::Ref<ProjectileEnemy> r = p;
    // The start value is absurdly far away, so a removal that was never recorded cannot pass for a
    // place near the player or the aim point.
    Vec3 last{1e9f, 1e9f, 1e9f};
    p->gameObject()->AddComponent<WhereRemoved>()->out = &last;
    // Three seconds are at most 180 frames. The reference is tested before each frame and ends the
    // loop as soon as the projectile is gone.
    for (int i = 0; i < static_cast<int>(seconds * 60) && r; ++i) RunFrames(1);
    EXPECT_FALSE(r) << "still flying";
    return last;
  }
  float Hp() { return gm()->currentPlayerHP; }
};

struct PostureCase {
  GS state;
  // The share of the missile's 25 damage that the player should lose: 25 when shooting, 5 in
  // cover, 0 when ready.
  float fraction;
};

TEST_F(ProjectileTest, AnExplosiveHurtsByThePlayersPosture) {
  for (PostureCase c :
       {PostureCase{GS::SHOOTING, 1}, PostureCase{GS::COVER, 0.2f}, PostureCase{GS::READY, 0}}) {
    // Each posture gets a fresh level, so that neither lost hit points nor a leftover projectile
    // from the case before can affect the next.
    Restart();
    Start();
    gm()->currentGameState = c.state;
    RunFrames(2);  // the controller sets the posture of the state
    float hp = Hp();
    // Aimed low, so that it meets even the crouching box.
    ProjectileEnemy* m = Fire("prefabs/enemies/projectiles/Missile", {0, 0.4f, 8}, {0, 0.4f, 0});
    ASSERT_TRUE(m && m->IsExplosive());
    engine::Ref<ProjectileEnemy> r = m;
    // Runs until the missile's speed drops to zero, which marks the burst, or until two seconds
    // are up. The reference is tested before the speed, so a missile that vanished too early ends
    // the loop and fails the assertion below instead of being read.
    for (int i = 0; i < 120 && r && r->speed > 0; ++i) RunFrames(1);
    ASSERT_TRUE(r) << GameManager::StateName(c.state);
    EXPECT_EQ(r->speed, 0) << "it stops where it bursts";
    EXPECT_TRUE(r->explosionEffect->activeSelf());
    EXPECT_FALSE(r->mesh->activeSelf());
    EXPECT_FALSE(r->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_NEAR(hp - Hp(), 25 * c.fraction, 1e-3) << GameManager::StateName(c.state);
    // The blast's object should last 1.5 s, so 1.6 s is just past its removal.
    RunSeconds(1.6f);
    EXPECT_FALSE(r) << "removed 1.5 s after the blast";
  }
}

struct BulletCase {
  GS state;
  bool hits;
};

TEST_F(ProjectileTest, AnOrdinaryBulletPassesOverACrouchingPlayerAndHitsAStandingOne) {
  // The ready posture counts as a hit here, although a missile does no damage in it. A bullet
  // depends on whether it meets the player's box, a blast on the posture.
  for (BulletCase c : {BulletCase{GS::COVER, false}, BulletCase{GS::SHOOTING, true},
                       BulletCase{GS::READY, true}}) {
    Restart();
    Start();
    gm()->currentGameState = c.state;
    RunFrames(2);
    // In cover the box shrinks to a height of 0.75, while the shot travels between 1.45 and 1.65
    // above the ground, so it has nothing to meet.
    auto* box = player().GetComponent<engine::BoxCollider>();
    if (c.state == GS::COVER) {
      EXPECT_FLOAT_EQ(box->size().y, 0.75f);
    }
    float hp = Hp();
    // Aimed as an enemy aims: 1.65 above the player's feet, from a muzzle at shoulder height.
    Vec3 from{2, 1.45f, 15};
    Vec3 at = player().transform().position() + Vec3(0, 1.65f, 0);
    ProjectileEnemy* b = Fire("prefabs/enemies/projectiles/Bullet", from, at);
    Vec3 last = FlyOut(b);
    if (c.hits) {
      EXPECT_NEAR(hp - Hp(), 3, 1e-3) << GameManager::StateName(c.state);
      // The removal point tells the two outcomes apart: a hit ends within a unit of the aim point,
      // a miss ends 10 units beyond it.
      EXPECT_LT(glm::length(last - at), 1.0f) << "removed at the player";
    } else {
      EXPECT_FLOAT_EQ(Hp(), hp);
      EXPECT_NEAR(glm::length(last - from), glm::length(at - from) + 10, 1e-3)
          << "flies on to its overshoot";
    }
  }
}

TEST_F(ProjectileTest, AProjectileFliesTenUnitsPastItsAimPoint) {
  Start();
  // The lane lies 20 units to the side of the player, so nothing stops the flight early.
  Vec3 from{20, 1, 0};
  ProjectileEnemy* b = Fire("prefabs/enemies/projectiles/Bullet", from, {20, 1, 3});
  // The aim point is 3 away, and the 10 of overshoot put the end of the flight 13 from the start.
  // The shot starts at z 0 and flies along z, so it must also be removed at z 13.
  EXPECT_NEAR(glm::length(b->targetPos - from), 13, 1e-4);
  EXPECT_FALSE(b->finishTarget);
  engine::Ref<ProjectileEnemy> r = b;
  Vec3 last = FlyOut(b);
  EXPECT_FALSE(r);
  EXPECT_NEAR(glm::length(last - from), 13, 1e-3);
  EXPECT_NEAR(last.z, 13, 1e-3);
}

TEST_F(ProjectileTest, AShotDownMissileBurstsInTheAirAndHurtsNobody) {
  Start();
  gm()->currentGameState = GS::SHOOTING;
  RunFrames(2);
  float hp = Hp();
  ProjectileEnemy* m = Fire("prefabs/enemies/projectiles/Missile", {0, 1.4f, 12}, {0, 1.65f, 0});
  auto* missile = m->GetComponent<game::ProjectileMisslile>();
  ASSERT_TRUE(missile);
  // Lets the missile fly for a moment, so that it is shot down on its way and not at its starting
  // point.
  RunSeconds(0.3f);
  engine::Ref<ProjectileEnemy> r = m;
  game::DamageInfo shot;
  shot.damage = 12;
  // The damage arrives as the hit message, sent from the missile's own object upwards, and not as
  // a direct call to the missile component. The first 12 leave 8 of the 20 hit points, the second
  // 12 use them up.
  engine::SendMessageUpwards(m->gameObject(), &game::IHitCallback::HitCallback, shot);
  EXPECT_FALSE(missile->dead) << "20 hit points: one rifle shot is not enough";
  EXPECT_GT(m->speed, 0);
  engine::SendMessageUpwards(m->gameObject(), &game::IHitCallback::HitCallback, shot);
  EXPECT_TRUE(missile->dead);
  EXPECT_EQ(m->speed, 0);
  EXPECT_TRUE(missile->explosionEffect->activeSelf());
  EXPECT_FALSE(m->mesh->activeSelf());
  EXPECT_FALSE(m->GetComponent<engine::BoxCollider>()->enabled());
  // The place is noted right after the burst and compared 1.4 s later, just before removal, to
  // show that the wreck does not drift. Another 0.2 s passes the 1.5 s mark and the object must be
  // gone.
  Vec3 where = m->transform().position();
  RunSeconds(1.4f);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->transform().position(), where);
  RunSeconds(0.2f);
  EXPECT_FALSE(r);
  EXPECT_FLOAT_EQ(Hp(), hp);
}

class WeaponTest : public testing_support::EnemyTest {
 protected:
  // Sets the shooter 20 units down the z axis and turns it round to face the origin, where the
  // tests aim. Returns null if the prefab gives no object or the object has no weapon.
  game::EnemyWeapon* Gun(const char* prefab) {
    engine::Object* o = engine::Instantiate(engine::LoadTemplate(prefab).get(), Vec3(0, 0, 20),
                                            engine::math::Euler(0, 180, 0));
    RunFrames(1);  // gear on its joints
    return o ? o->GetComponent<game::EnemyWeapon>() : nullptr;
  }
  struct Shot {
    long long frame;
    Vec3 at;
  };
  // The frame and start point of every projectile that appears within the frames.
  std::vector<Shot> Watch(int frames) {
    // Looks before it runs each frame, so a projectile put out during the FireBullet call itself
    // is caught with the current frame number. The loop takes one look more than the number of
    // frames asked for. Projectiles that were already in the world would be listed too, so it has
    // to start from a world without them.
    std::vector<Shot> out;
    std::vector<engine::Ref<engine::Object>> seen;
    for (int f = 0; f <= frames; ++f) {
      for (auto* p : engine::Object::FindObjectsOfType<ProjectileEnemy>()) {
        bool known = false;
        // References are compared rather than raw pointers: one whose object is gone no longer
        // matches, so a new projectile cannot be mistaken for an old one that had the same
        // address.
        for (auto& r : seen) known = known || r.get() == p->gameObject();
        if (known) continue;
        seen.push_back(p->gameObject());
        out.push_back({engine::Time::frameCount, p->initPos});
      }
      RunFrames(1);
    }
    return out;
  }
};

TEST_F(WeaponTest, ABurstPutsOutItsProjectilesApartFromOneMuzzle) {
  game::EnemyWeapon* w = Gun("prefabs/enemies/Soldier");
  ASSERT_TRUE(w);
  // Three shots 0.2 s apart are all out after about 0.4 s, roughly 25 frames, so the 60 frames
  // watched leave room for a fourth one to show up and fail the count.
  w->totalBulletsInRay = 3;
  w->bulletFireRate = 0.2f;
  // Read before firing, as the reference for all three shots; the check holds because the soldier
  // stands still during the burst.
  Vec3 muzzle = w->gunFirePos->position();
  w->FireBullet({0, 1.65f, 0}, false);
  auto shots = Watch(60);
  ASSERT_EQ(shots.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_LT(glm::length(shots[i].at - muzzle), 1e-4) << i;
  for (size_t i = 1; i < 3; ++i) {
    long long gap = shots[i].frame - shots[i - 1].frame;
    EXPECT_GE(gap, 12) << i;  // 0.2 s of 1/60 s frames
    // One frame more is allowed, because summed frame times can fall a hair short of 0.2 s on the
    // twelfth frame.
    EXPECT_LE(gap, 13) << i;
  }
  EXPECT_EQ(w->currentTarget, Vec3(0, 1.65f, 0));
}

TEST_F(WeaponTest, AVolleyPutsOutOneProjectilePerMuzzleOnConsecutiveFrames) {
  game::EnemyWeapon* w = Gun("prefabs/enemies/Boss1");
  ASSERT_TRUE(w);
  ASSERT_EQ(w->multiGunFirePos.size(), 4u);
  std::vector<Vec3> muzzles;
  for (auto& m : w->multiGunFirePos) muzzles.push_back(m->position());
  // The second argument chooses the volley from all muzzles instead of the burst from one.
  w->FireBullet({0, 1.65f, 0}, true);
  auto shots = Watch(10);
  ASSERT_EQ(shots.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_LT(glm::length(shots[i].at - muzzles[i]), 1e-4) << "muzzle " << i;
    if (i) {
      // Consecutive frames, so the whole volley takes four frames and its order is the order of
      // the muzzle list.
      EXPECT_EQ(shots[i].frame, shots[i - 1].frame + 1) << i;
    }
  }
  // The muzzles must lie apart from the first one, or matching each shot to its own muzzle would
  // prove nothing.
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(glm::length(muzzles[i] - muzzles[0]), 0.05f);
}

TEST_F(WeaponTest, ProjectilesLookFromTheWeaponTowardsTheTarget) {
  game::EnemyWeapon* w = Gun("prefabs/enemies/Soldier");
  w->totalBulletsInRay = 1;
  Vec3 target{0, 1.65f, 0};
  w->FireBullet(target, false);
  // Searched without running a frame, so the first projectile has to be out by the time FireBullet
  // returns.
  auto ps = engine::Object::FindObjectsOfType<ProjectileEnemy>();
  ASSERT_EQ(ps.size(), 1u);
  // The direction is measured from the weapon's own transform, not from its muzzle. A dot product
  // above 0.9999 allows less than one degree between the two directions.
  Vec3 want = glm::normalize(target - w->transform().position());
  EXPECT_GT(glm::dot(ps[0]->transform().forward(), want), 0.9999f);
}

}  // namespace
