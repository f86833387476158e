// The helicopter of an air wave: approach, rope, one soldier a second down the rope, departure.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "game/campaign/Rope.h"
#include "game/campaign/enemies/Copter.h"
#include "game/campaign/enemies/EnemyController.h"
#include "tests/game/campaign/vehicles/VehicleFixture.h"

namespace vehicles_test {
namespace {

using EState = game::EnemyBase::ENEMY_STATE;

constexpr float kFrame = 1.0f / 60.0f;
// Events are seen after the frame they happen in; routines resume once a frame.
constexpr float kSlack = 2.5f * kFrame;

class CopterTest : public VehicleTest {
 protected:
  // One segment: the air wave (soldiers from the helicopter, or one walker when empty), with a
  // patrol point per soldier.
  void StartAirWave(int soldiers) {
    WaveSpec wave;
    wave.inCop = true;
    for (int i = 0; i < soldiers; ++i) {
      wave.enemies.push_back({kSoldier, Type::SodierFromCop, {0, 0, 40}});
      wave.points.push_back({-4.0f + 4.0f * static_cast<float>(i), 0, 25});
    }
    if (soldiers == 0) {
      wave.enemies.push_back({kSoldier, Type::Soldier, {0, 0, 40}});
      wave.points.push_back({0, 0, 25});
    }
    LevelSpec spec;
    spec.segments = {{wave}};
    spec.copter.present = true;
    spec.copter.delayGen = kDelay;
    StartLevel(spec);
    copter = level().copters->gameObject()->GetComponent<game::Copter>();
    ASSERT_NE(copter, nullptr);
    ASSERT_NE(copter->rope, nullptr);
    ASSERT_FALSE(copter->rope->ts.empty());
    for (auto& e : level().enemyControlList)
      if (auto* c = dynamic_cast<game::EnemyController*>(e.get())) soldiers_.push_back(c);
    level().ActiveEnemies();
  }
  bool RopeShown() const { return copter->rope->ts.front()->gameObject()->activeSelf(); }
  engine::Vec3 Position() const { return copter->transform().position(); }
  bool Landed(game::EnemyController* s) const {
    return s->transform().parent() == nullptr && s->currentState != EState::None;
  }

  static constexpr float kDelay = 2;
  game::Copter* copter = nullptr;
  std::vector<game::EnemyController*> soldiers_;
};

TEST_F(CopterTest, WaitsAtItsStartUntilAnAirWaveComes) {
  LevelSpec spec;
  spec.segments = {{{.enemies = {{}}, .points = {{0, 0, 25}}}}};
  spec.copter.present = true;
  StartLevel(spec);
  auto* c = level().copters->gameObject()->GetComponent<game::Copter>();
  RunFrames(2);
  EXPECT_EQ(c->transform().position(), spec.copter.start);
  EXPECT_FALSE(c->rope->ts.front()->gameObject()->activeSelf());
  // The rotor turns 1000 degrees a second about its own vertical axis.
  engine::Quat before = c->swing->localRotation();
  RunFrames(6);
  EXPECT_NEAR(engine::math::Angle(before, c->swing->localRotation()), 100, 0.1);
  EXPECT_NEAR(glm::dot(c->swing->localRotation() * engine::Vec3(0, 1, 0), engine::Vec3(0, 1, 0)), 1,
              1e-5);
}

TEST_F(CopterTest, ThreeSoldiersGoDownTheRopeOneASecondAndTheHelicopterLeaves) {
  StartAirWave(3);
  ASSERT_EQ(soldiers_.size(), 3u);
  ASSERT_EQ(copter->enemiesList.size(), 3u);
  for (auto* s : soldiers_) EXPECT_EQ(s->transform().parent(), &copter->transform());

  // Halfway through the approach it is halfway between its start and its hover point.
  RunSeconds(kDelay + 3);
  engine::Vec3 mid = (CopterSpec{}.start + CopterSpec{}.stop) * 0.5f;
  EXPECT_LT(glm::length(Position() - mid), 0.5f);
  EXPECT_FALSE(RopeShown());

  float rope = 3 + TimeUntil([&] { return RopeShown(); }, 10);
  EXPECT_NEAR(rope, 6, kSlack);
  EXPECT_LT(glm::length(Position() - CopterSpec{}.stop), 1e-3f);
  // Segments hang straight down from the rope's anchor, 0.75 apart.
  const auto& ts = copter->rope->ts;
  engine::Vec3 top = copter->rope->transform().position();
  for (size_t i = 0; i < ts.size(); ++i)
    EXPECT_LT(glm::length(ts[i]->position() - (top - engine::Vec3(0, 0.75f * i, 0))), 1e-3f);

  float t = 0;
  for (size_t i = 0; i < soldiers_.size(); ++i) {
    t += TimeUntil([&] { return Landed(soldiers_[i]); }, 5);
    EXPECT_NEAR(t, 3 + static_cast<float>(i), kSlack) << "soldier " << i;
    EXPECT_FLOAT_EQ(soldiers_[i]->transform().position().y, 0);
    EXPECT_EQ(soldiers_[i]->currentState, EState::Patrol);
    ASSERT_TRUE(soldiers_[i]->nextPatrolTarget);
    // Each lands under the hover point and takes the first free patrol point.
    EXPECT_EQ(soldiers_[i]->nextPatrolTarget.get(),
              level().RunningWave()->enemyPatrolPoint[i].get());
  }
  EXPECT_TRUE(RopeShown());
  t += TimeUntil([&] { return glm::length(Position() - CopterSpec{}.stop) > 1e-3f; }, 5);
  EXPECT_NEAR(t, 6, kSlack);
  EXPECT_FALSE(RopeShown());
  EXPECT_TRUE(copter->enemiesList.empty());
  RunSeconds(6.1f);
  EXPECT_LT(glm::length(Position() - CopterSpec{}.leave), 1e-3f);
}

TEST_F(CopterTest, AnEmptyAirWaveStillFliesInShowsTheRopeAndLeaves) {
  StartAirWave(0);
  EXPECT_TRUE(copter->enemiesList.empty());
  float rope = TimeUntil([&] { return RopeShown(); }, 20);
  EXPECT_NEAR(rope, kDelay + 6, kSlack);
  float hidden = TimeUntil([&] { return !RopeShown(); }, 10);
  EXPECT_NEAR(hidden, 3, kSlack);
  // It leaves from the hover point and is at its leaving point 6 s later.
  RunSeconds(3);
  engine::Vec3 mid = (CopterSpec{}.stop + CopterSpec{}.leave) * 0.5f;
  EXPECT_LT(glm::length(Position() - mid), 0.5f);
  RunSeconds(3.1f);
  EXPECT_LT(glm::length(Position() - CopterSpec{}.leave), 1e-3f);
}

TEST_F(CopterTest, DeadAndRemovedSoldiersAreSkippedAndTheOthersKeepTheirTimes) {
  StartAirWave(3);
  engine::Ref<engine::Object> killed = soldiers_[0]->gameObject();
  soldiers_[0]->Dead();                                 // dies on the rope, body stays
  engine::Object::Destroy(soldiers_[1]->gameObject());  // already cleared away
  RunFrames(1);
  float t = TimeUntil([&] { return !killed; }, 20);
  // The dead one is removed when its slide ends, 3 s after the rope was shown.
  EXPECT_NEAR(t, kDelay + 6 + 3, kSlack);
  t += TimeUntil([&] { return Landed(soldiers_[2]); }, 5);
  EXPECT_NEAR(t, kDelay + 6 + 5, kSlack);
  EXPECT_EQ(soldiers_[2]->nextPatrolTarget.get(), level().RunningWave()->enemyPatrolPoint[0].get());
  t += TimeUntil([&] { return !RopeShown(); }, 5);
  EXPECT_NEAR(t, kDelay + 6 + 6, kSlack);
}

}  // namespace
}  // namespace vehicles_test
