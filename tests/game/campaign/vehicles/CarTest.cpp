// The armed car: its reload and shoot cycle, its hit points with smoke, fire and wreck, and its
// death as an enemy of its wave.
#include <gtest/gtest.h>

#include "engine/core/Messages.h"
#include "engine/physics/Collider.h"
#include "game/campaign/enemies/CarHealth.h"
#include "game/campaign/enemies/CarWithGun.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/ProjectileEnemy.h"
#include "tests/game/campaign/vehicles/VehicleFixture.h"

namespace vehicles_test {
namespace {

using EState = game::EnemyBase::ENEMY_STATE;

// Holds unowned pointers to the armed car of a loaded level and to its CarHealth. Both are null
// until StartCarLevel has run, so each test calls it before Hit or Facing.
class CarTest : public VehicleTest {
 protected:
  // A car level: the armed car alone in the first wave, soldiers in a second one.
  void StartCarLevel(bool secondWave = true) {
    LevelSpec spec;
    spec.type = LevelType::PLAYER_CAR;
    spec.vehicle = "prefabs/vehicles/Jeep";
    std::vector<WaveSpec> waves = {{.enemies = {{kArmedCar, Type::CarWithGun, {6, 0, 30}}}}};
    // The soldiers come 1 second after the car's wave is cleared. Without them the car is the
    // level's last enemy and its death wins.
    if (secondWave) waves.push_back({.enemies = {{}}, .points = {{0, 0, 20}}, .delay = 1});
    spec.segments = {waves};
    StartLevel(spec);
    ASSERT_EQ(level().enemyControlList.size(), 1u);
    car = dynamic_cast<game::CarWithGun*>(level().enemyControlList[0].get());
    ASSERT_NE(car, nullptr);
    health = car->gameObject()->GetComponentInChildren<game::CarHealth>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(car->enemyWeapon, nullptr);
  }
  size_t Projectiles() { return engine::Object::FindObjectsOfType<game::ProjectileEnemy>().size(); }
  // The car's heading against the direction to the player.
  float Facing() {
    engine::Vec3 to = glm::normalize(player->transform().position() - car->transform().position());
    // Both vectors have length 1, so the result is the cosine of the angle between them: 1 is
    // straight at the player, 0 is side on.
    return glm::dot(car->transform().forward(), to);
  }
  void Hit(float damage) {
    game::DamageInfo info;
    info.location = health->transform().position() + engine::Vec3(0, 1, 0);
    info.direction = {0, 0, 1};
    info.damage = damage;
    info.bodyPart = health->boxCollider->GetComponent<engine::Collider>();
    // The message climbs from the health object through its parents, so the damage arrives as a
    // hit callback and not as a direct change of the health.
    engine::SendMessageUpwards(health->gameObject(), &game::IHitCallback::HitCallback, info);
  }

  game::CarWithGun* car = nullptr;
  game::CarHealth* health = nullptr;
};

TEST_F(CarTest, ReloadsThenFiresOneAttackAtThePlayerAgainAndAgain) {
  StartCarLevel();
  EXPECT_EQ(car->currentState, EState::Reload);
  EXPECT_NEAR(Facing(), 1, 1e-4);
  const float reload = car->enemyWeapon->timeReload;
  const float shoot = car->enemyWeapon->shootTimeLenght;
  EXPECT_FLOAT_EQ(car->timeReloadMax, reload);
  EXPECT_FLOAT_EQ(car->timeShooting, shoot);
  level().ActiveEnemies();  // the tap: Init again, still Reload
  EXPECT_EQ(car->currentState, EState::Reload);

  // The two runs bracket the end of the reload: 0.1 s before it nothing is fired, and 0.15 s
  // later, 0.05 s past it, the car is shooting.
  RunSeconds(reload - 0.1f);
  EXPECT_EQ(car->currentState, EState::Reload);
  EXPECT_EQ(Projectiles(), 0u);
  player->transform().SetPosition({-5, 0, 2});  // it turns to where the player is now
  RunSeconds(0.15f);
  EXPECT_EQ(car->currentState, EState::Shoot);
  EXPECT_GT(Projectiles(), 0u);
  EXPECT_NEAR(Facing(), 1, 1e-4);
  // The target is 1.65 above the player's new position, so the aim was taken after the move and
  // not when the level loaded.
  EXPECT_EQ(car->enemyWeapon->currentTarget,
            player->transform().position() + engine::Vec3(0, 1.65f, 0));
  RunSeconds(shoot);
  EXPECT_EQ(car->currentState, EState::Reload);
}

class CarAfterTheEndTest : public CarTest, public testing::WithParamInterface<GState> {};

TEST_P(CarAfterTheEndTest, KeepsFiring) {
  StartCarLevel();
  gm().currentGameState = GetParam();
  float first = TimeUntil([&] { return car->currentState == EState::Shoot; }, 10);
  EXPECT_GT(first, 0);
  // The first wait only finds the start of an attack. From there the two waits add up to one
  // attack and one reload, a whole cycle, with 3 frames or 0.05 s of tolerance.
  float again = TimeUntil([&] { return car->currentState == EState::Reload; }, 10);
  player->transform().SetPosition({3, 0, -2});
  again += TimeUntil([&] { return car->currentState == EState::Shoot; }, 10);
  EXPECT_NEAR(again, car->timeShooting + car->timeReloadMax, 3.0f / 60);
  EXPECT_EQ(car->enemyWeapon->currentTarget, engine::Vec3(3, 1.65f, -2));
  EXPECT_EQ(gm().currentGameState, GetParam());
}

INSTANTIATE_TEST_SUITE_P(States, CarAfterTheEndTest, testing::Values(GState::WIN, GState::DEAD),
                         [](const auto& info) {
                           return std::string(game::GameManager::StateName(info.param));
                         });

struct DamageCase {
  const char* name;
  std::vector<float> hits;  // on a car of 100 hit points
  bool light, heavy, destroyed;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class CarDamageTest : public CarTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(CarDamageTest, ShowsTheEffectOfItsHitPoints) {
  const DamageCase& c = GetParam();
  StartCarLevel();
  // Full and current hit points are set together, so each hit's damage is also a percentage,
  // whatever the prefab holds.
  health->totalHealth = health->health = 100;
  for (float d : c.hits) Hit(d);
  EXPECT_EQ(health->fxDamage1->activeSelf(), c.light);
  EXPECT_EQ(health->fxDamage2->activeSelf(), c.heavy);
  EXPECT_EQ(health->dead, c.destroyed);
  EXPECT_EQ(health->carMesh->activeSelf(), !c.destroyed);
  EXPECT_EQ(health->fxDead->activeSelf(), c.destroyed);
  EXPECT_EQ(car->currentState == EState::Die, c.destroyed);
}

// Each limit belongs to the worse state: 100 - 39 = 61 shows nothing, 100 - 40 = 60 is light, and
// 100 - 45 - 25 = 30 is heavy. Heavy replaces light, and a destroyed car shows neither.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, CarDamageTest,
    testing::Values(DamageCase{"Scratched", {39}, false, false, false},
                    DamageCase{"SixtyPercentIsLight", {40}, true, false, false},
                    DamageCase{"FiftyFiveIsLight", {45}, true, false, false},
                    DamageCase{"ThirtyPercentIsHeavy", {45, 25}, false, true, false},
                    DamageCase{"TwentyFiveIsHeavyNotLight", {45, 30}, false, true, false},
                    DamageCase{"StraightToHeavy", {80}, false, true, false},
                    DamageCase{"ZeroIsDestroyed", {45, 30, 25}, false, false, true},
                    DamageCase{"OverkillInOneHit", {150}, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, DestroyedCarLeavesItsWreckAndItsWave) {
  StartCarLevel();
  level().ActiveEnemies();
  health->totalHealth = health->health = 100;
  // These references turn false when their object is destroyed, so they can still be tested
  // afterwards. The plain health pointer must not be used once body is gone.
  engine::Ref<engine::Object> body = health->gameObject();
  engine::Ref<engine::Object> wreck = health->fxDead.get();
  auto* collider = health->boxCollider->GetComponent<engine::Collider>();
  const int before = level().currentEnemyInSegment;
  Hit(45);
  Hit(30);
  Hit(25);
  EXPECT_TRUE(health->dead);
  EXPECT_FALSE(collider->enabled());
  // Cut loose from its parent, the body can be removed later without the car, whose state is still
  // read at the end.
  EXPECT_EQ(body->transform.parent(), nullptr);
  EXPECT_TRUE(level().enemyControlList.empty());
  EXPECT_EQ(level().currentEnemyInSegment, before - 1);
  EXPECT_TRUE(level().IsWaveDelayPending());  // the next wave comes after its delay
  engine::Ref<engine::Object> blast = engine::Object::Find("CarExplosion");
  EXPECT_TRUE(blast);

  // Further hits on the wreck change nothing.
  Hit(50);
  // The three hits had already brought 100 down to 0; another 50 must neither go below that nor
  // count the enemy off twice.
  EXPECT_FLOAT_EQ(health->health, 0);
  EXPECT_EQ(level().currentEnemyInSegment, before - 1);

  // 2.1 s after the last hit the blast is gone but the body remains; at 3.1 s the body is gone too
  // and only the wreck stays. The 1 second wave delay has also passed by then.
  RunSeconds(2.1f);
  EXPECT_FALSE(blast);
  EXPECT_TRUE(body);
  RunSeconds(1.0f);
  EXPECT_FALSE(body);
  EXPECT_TRUE(wreck);
  EXPECT_TRUE(wreck->activeInHierarchy());
  // The car fires no more, and the soldiers of the next wave have come.
  EXPECT_EQ(car->currentState, EState::Die);
  EXPECT_EQ(level().enemyControlList.size(), 1u);
}

TEST_F(CarTest, TheLastCarOfTheLastWaveWinsTheLevel) {
  StartCarLevel(false);
  gm().TapToPlay();
  EXPECT_EQ(gm().currentGameState, State::SHOOTING);
  // With a single wave and a single segment nothing is left to wait for, so the win is there as
  // soon as Kill returns, before another frame runs.
  health->Kill();
  EXPECT_EQ(gm().currentGameState, State::WIN);
}

}  // namespace
}  // namespace vehicles_test
