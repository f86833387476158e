// Shared combat under a mode that is not the campaign: the running hub picks which of an enemy's
// behaviours hears its hits and its death and hears the death itself, takes the player's hits by
// the player's exposure, turns the bars, and launches the enemies' projectiles as its own kind.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/ProjectileEnemy.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingHub.h"

namespace {

using engine::Object;
using engine::Vec3;
using game::EnemyBase;
using Exposure = game::hub::ModeHub::Exposure;
using Type = EnemyBase::ENEMY_TYPE;
using testing_support::RecordingHub;

// An enemy behaviour that counts what its health tells it.
class CountingBehaviour : public EnemyBase {
 public:
  int hits = 0;
  int deaths = 0;
  void OnHit() override { ++hits; }
  void Dead() override { ++deaths; }
};

class HubCombatTest : public testing_support::EngineTest {
 protected:
  // The base fixture comes up first, the game types are registered next, and the hub is made last.
  // It therefore stands before a test creates any enemy. The pointer does not own the hub: a test
  // that destroys the hub's object must not touch it afterwards.
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    hub = RecordingHub::Make();
  }
  struct Enemy {
    game::EnemyHealth* health;
    CountingBehaviour* campaign;
    CountingBehaviour* island;
  };
  // One body with a campaign and an island behaviour of the given kind.
  static Enemy MakeEnemy(Type type, float hp = 15) {
    Object* o = Object::Create("Enemy");
    // A braced list is evaluated left to right, so the campaign behaviour is the first of the two
    // components on the body and the island behaviour the second. Both have the same class, so a
    // plain search by type could not tell them apart; the returned pointers do.
    Enemy e{nullptr, o->AddComponent<CountingBehaviour>(), o->AddComponent<CountingBehaviour>()};
    e.campaign->currentType = e.island->currentType = type;
    e.health = o->AddComponent<game::EnemyHealth>();
    e.health->enemyController = e.campaign;
    e.health->islandEnemyController = e.island;
    // The hit points are set before InitHP runs, so that the call starts the enemy from the
    // requested number and not from a default.
    e.health->totalHealth = hp;
    e.health->InitHP();
    return e;
  }
  // Damage goes in through the health component, never straight to a behaviour, so a count that
  // rises shows that the health chose that behaviour. The hit point is the body's own position and
  // the last two arguments are null.
  static void Hit(const Enemy& e, float damage) {
    e.health->TakeDamage(e.health->transform().position(), {0, 0, 1}, damage, nullptr, nullptr);
  }
  RecordingHub* hub = nullptr;
};

struct DeathCase {
  const char* name;
  bool island;  // the hub drives the island behaviour
  Type type;
  // Expected as the second half of the kill that the hub records; the first half is the dead
  // object.
  bool boss;
  friend void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }
};

class HubDeathTest : public HubCombatTest, public testing::WithParamInterface<DeathCase> {};

TEST_P(HubDeathTest, OnlyTheDrivenBehaviourHearsAndTheHubHearsTheDeath) {
  const DeathCase& c = GetParam();
  hub->drivesIsland = c.island;
  Enemy e = MakeEnemy(c.type);
  // The same body carries both behaviours in every case, and the hub's flag alone decides which of
  // them is expected to hear. The flag is set before the first hit.
  CountingBehaviour* driven = c.island ? e.island : e.campaign;
  CountingBehaviour* idle = c.island ? e.campaign : e.island;

  // With the default 15 hit points the first 10 leaves 5, which is a hit without a kill. The
  // second 10 goes past zero and is the death.
  Hit(e, 10);
  EXPECT_EQ(driven->hits, 1);
  EXPECT_TRUE(hub->kills.empty());
  Hit(e, 10);
  EXPECT_EQ(driven->deaths, 1);
  ASSERT_EQ(hub->kills.size(), 1u);
  EXPECT_EQ(hub->kills[0].first, e.health->gameObject());
  EXPECT_EQ(hub->kills[0].second, c.boss);
  Hit(e, 10);  // a body takes no more hits
  EXPECT_EQ(driven->deaths, 1);
  EXPECT_EQ(hub->kills.size(), 1u);
  // The counters start at zero and can only go up, so a sum of zero proves that the idle behaviour
  // heard neither a hit nor a death.
  EXPECT_EQ(idle->hits + idle->deaths, 0);
}

// The two soldier cases differ in nothing but the driven behaviour, which separates that choice
// from the enemy's type. The boss case then changes the type, to see the boss flag reach the hub.
INSTANTIATE_TEST_SUITE_P(Modes, HubDeathTest,
                         testing::Values(DeathCase{"CampaignSoldier", false, Type::Soldier, false},
                                         DeathCase{"IslandSoldier", true, Type::Soldier, false},
                                         DeathCase{"IslandBoss", true, Type::Boss2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubCombatTest, ABlastKillsTheDrivenBehaviourWithoutTellingTheHub) {
  Enemy e = MakeEnemy(Type::Boss0);
  // The hub's drivesIsland is left as the recording hub sets it, and the island behaviour is the
  // one expected to die, so this test depends on that default. No damage is passed: the blast
  // kills outright, whatever hit points are left.
  e.health->ExplosionKill();
  EXPECT_EQ(e.island->deaths, 1);
  EXPECT_EQ(e.campaign->deaths, 0);
  EXPECT_TRUE(hub->kills.empty());
}

TEST_F(HubCombatTest, WithNoModeRunningTheBehaviourThatIsSetHears) {
  // The hub is gone after the next frame, so a frame is run before the enemies are made and hit.
  Object::Destroy(hub->gameObject());
  RunFrames(1);
  Enemy both = MakeEnemy(Type::Soldier);
  // 20 is more than the 15 hit points, so a single hit kills. With both behaviours set and no hub
  // to choose, the campaign one takes precedence.
  Hit(both, 20);
  EXPECT_EQ(both.campaign->deaths, 1);
  EXPECT_EQ(both.island->deaths, 0);
  Enemy islandOnly = MakeEnemy(Type::Soldier);
  // Emptying the campaign reference leaves the island behaviour as the one set, although the
  // campaign component is still on the body.
  islandOnly.health->enemyController.reset();
  Hit(islandOnly, 20);
  EXPECT_EQ(islandOnly.island->deaths, 1);
}

TEST_F(HubCombatTest, TheBarsTurnOnlyWhereTheHubSaysHow) {
  Enemy e = MakeEnemy(Type::Soldier);
  Object* bar = Object::Create("Bar", &e.health->transform());
  e.health->enemyHealthBar = bar;
  // The bar starts at a yaw of 10, which differs from the hub's later 70, so each check can tell a
  // bar left alone from one that was turned.
  bar->transform.SetEulerAngles({0, 10, 0});
  RunFrames(1);
  // The angle between the two rotations is compared, not the Euler numbers, because one rotation
  // can be written as several sets of Euler angles.
  EXPECT_LT(engine::math::Angle(bar->transform.rotation(), engine::math::Euler(0, 10, 0)), 0.01f);
  hub->barsTurn = true;
  hub->barYaw = 70;
  RunFrames(1);
  EXPECT_LT(engine::math::Angle(bar->transform.rotation(), engine::math::Euler(0, 70, 0)), 0.01f);
}

struct ExposureCase {
  const char* name;
  const char* projectile;
  Exposure exposure;
  float share;  // of the projectile's damage; negative: no hit at all
  int shakes;
  friend void PrintTo(const ExposureCase& c, std::ostream* os) { *os << c.name; }
};

class HubExposureTest : public HubCombatTest, public testing::WithParamInterface<ExposureCase> {};

TEST_P(HubExposureTest, ABlastHurtsByThePlayersExposureABulletAlwaysInFull) {
  const ExposureCase& c = GetParam();
  hub->exposure = c.exposure;
  Object* player = Object::Create("Player");
  player->tag = "Player";
  auto* box = player->AddComponent<engine::BoxCollider>();
  Object* o = engine::Instantiate(engine::LoadTemplate(c.projectile).get(), {0, 1, 5},
                                  engine::Quat(1, 0, 0, 0));
  ASSERT_TRUE(o);
  auto* p = o->GetComponent<game::ProjectileEnemy>();
  ASSERT_TRUE(p);
  // The trigger is called by hand on a projectile that has not flown, so the result depends on the
  // hub's exposure and not on movement or on where the player's box stands.
  p->OnTriggerEnter(box);
  if (c.share < 0) {
    EXPECT_TRUE(hub->hits.empty());
  } else {
    ASSERT_EQ(hub->hits.size(), 1u);
    // The expected hit is a share of the damage that the prefab itself carries: all of it for an
    // open player, a fifth for one in cover. Retuning a prefab's damage does not break the test.
    EXPECT_FLOAT_EQ(hub->hits[0], p->damage * c.share);
  }
  // Checked outside the branch, since a blast that does no damage must still shake the view once,
  // while a bullet must not shake it even when it hits.
  EXPECT_EQ(hub->shakes, c.shakes);
  EXPECT_EQ(hub->blasts, c.shakes) << "a blast sounds where it shakes the view";
}

INSTANTIATE_TEST_SUITE_P(
    Exposures, HubExposureTest,
    testing::Values(
        ExposureCase{"BlastOpen", "prefabs/enemies/projectiles/Missile", Exposure::open, 1, 1},
        ExposureCase{"BlastCover", "prefabs/enemies/projectiles/Missile", Exposure::cover, 0.2f, 1},
        ExposureCase{"BlastNone", "prefabs/enemies/projectiles/Missile", Exposure::none, -1, 1},
        ExposureCase{"BulletNone", "prefabs/enemies/projectiles/Bullet", Exposure::none, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubCombatTest, TheHubLaunchesTheWeaponsProjectilesOrTheyAreDropped) {
  Object* soldier = engine::Instantiate(engine::LoadTemplate("prefabs/enemies/Soldier").get(),
                                        Vec3(0, 0, 20), engine::math::Euler(0, 180, 0));
  ASSERT_TRUE(soldier);
  RunFrames(1);
  auto* gun = soldier->GetComponent<game::EnemyWeapon>();
  ASSERT_TRUE(gun);
  // A burst of one makes the number of launched projectiles exact: one call to FireBullet, one
  // entry in the hub's list.
  gun->totalBulletsInRay = 1;
  gun->FireBullet({0, 1.65f, 0}, false);
  ASSERT_EQ(hub->launched.size(), 1u);
  // The reference turns false once its object is destroyed, so the check after the next frame
  // shows that an accepted projectile stays in the world.
  engine::Ref<Object> flying = hub->launched[0];
  RunFrames(1);
  EXPECT_TRUE(flying);

  // Refused: the new projectile is on its way out at once.
  hub->launches = false;
  // The first projectile is still flying and is part of this count. After the refused shot the
  // count is taken again without running a frame, so the refused projectile must already be out of
  // the search by then.
  size_t before = engine::Object::FindObjectsOfType<game::ProjectileEnemy>().size();
  gun->FireBullet({0, 1.65f, 0}, false);
  EXPECT_TRUE(log.Contains("is no projectile of the running mode"));
  EXPECT_EQ(engine::Object::FindObjectsOfType<game::ProjectileEnemy>().size(), before);
  EXPECT_EQ(hub->launched.size(), 1u);
}

}  // namespace
