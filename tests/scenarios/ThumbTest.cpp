// The bot's thumb: touches go through the injector like a phone's, and no slide is faster than
// the skill's drag speed.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/autoplay/Aim.h"
#include "app/autoplay/Thumb.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using app::autoplay::AimModel;
using app::autoplay::Thumb;
using engine::Input;
using engine::InputInjector;
using engine::Vec2;

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}

struct StepCase {
  Vec2 from, to;
  float maxStep;
  Vec2 expected;
  friend void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ") by "
        << c.maxStep;
  }
};

class ThumbStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ThumbStep, GoesAtMostTheStepTowardsTheGoal) {
  const auto& c = GetParam();
  Vec2 got = Thumb::LimitStep(c.from, c.to, c.maxStep);
  EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
  EXPECT_LE(glm::length(got - c.from), c.maxStep + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbStep,
    ::testing::Values(StepCase{{0, 0}, {100, 0}, 25, {25, 0}},     // capped
                      StepCase{{0, 0}, {3, 4}, 25, {3, 4}},        // within reach: lands on it
                      StepCase{{10, 10}, {10, 10}, 25, {10, 10}},  // already there
                      StepCase{{0, 0}, {-300, 400}, 10, {-6, 8}},  // diagonal keeps direction
                      StepCase{{5, 5}, {105, 5}, 0, {5, 5}}));     // no time, no move

class ThumbTest : public testing_support::EngineTest {};

struct SpeedCase {
  float speed;
  float dt;
  friend void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.speed << " px/s, frames of " << c.dt << " s";
  }
};

class ThumbSpeed : public testing_support::EngineTest,
                   public ::testing::WithParamInterface<SpeedCase> {};

// Whatever the goal, the touch the game sees moves no more than speed x frame time per frame.
TEST_P(ThumbSpeed, TheGameSeesNoFasterSlideThanTheLimit) {
  const auto [speed, dt] = GetParam();
  Thumb thumb(speed);
  thumb.Press({900, 500}, 0);
  RunFrames(1, dt);
  ASSERT_EQ(Input::touchCount(), 1);
  const Vec2 goals[] = {{1800, 500}, {100, 900}, {901, 501}, {1500, 100}};
  double now = dt;
  float fastest = 0;
  Vec2 last = Input::GetTouch(0).position;
  for (Vec2 goal : goals) {
    for (int i = 0; i < 600 && thumb.position() != goal; ++i) {
      thumb.SlideToward(goal, dt, now);
      RunFrames(1, dt);
      now += dt;
      Vec2 p = Input::GetTouch(0).position;
      fastest = std::max(fastest, glm::length(p - last));
      last = p;
    }
    EXPECT_NEAR(glm::length(last - goal), 0, 1e-2f) << "did not reach the goal in 10 s";
  }
  EXPECT_LE(fastest, speed * dt + 1e-3f);
  EXPECT_GT(fastest, speed * dt * 0.99f) << "never went at full speed";
  thumb.Release(now);
  RunFrames(1, dt);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

INSTANTIATE_TEST_SUITE_P(Skills, ThumbSpeed,
                         ::testing::Values(SpeedCase{1500, 1.0f / 60}, SpeedCase{600, 1.0f / 60},
                                           SpeedCase{1500, 1.0f / 30}));

TEST_F(ThumbTest, ATouchPressesAndReleasesThePrimaryPointer) {
  Thumb thumb(1500);
  thumb.Press({300, 200}, 0);
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 300);
  thumb.Press({800, 800}, 0.1);  // already down: stays where it is
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 300);
  thumb.Release(0.2);
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Sliding while lifted does nothing.
  EXPECT_EQ(thumb.SlideToward({1000, 1000}, 1.0f / 60, 0.3), Vec2(0, 0));
}

TEST_F(ThumbTest, RemembersItsSlidesForTheAimToAllowFor) {
  Thumb thumb(600);
  thumb.Press({0, 0}, 0);
  thumb.SlideToward({100, 0}, 0.1f, 1.0);    // 60 px
  thumb.SlideToward({100, 0}, 0.1f, 1.1);    // 40 px
  thumb.SlideToward({100, 100}, 0.1f, 1.2);  // 60 px up
  ExpectNear(thumb.SlidSince(1.1), {40, 60});
  ExpectNear(thumb.SlidSince(0.0), {100, 60});
  ExpectNear(thumb.SlidBetween(1.0, 1.2), {100, 0});
  thumb.Forget(1.15);
  ExpectNear(thumb.SlidSince(0.0), {0, 60});
}

// A view that shifts by `trueGain` px per px of drag: the model learns it from what it sees.
TEST(AimModel, LearnsTheViewsSensitivityFromWhatItSees) {
  for (float trueGain : {0.3f, 0.8f, 2.5f}) {
    AimModel aim;
    Vec2 error{400, -200};
    for (int i = 0; i < 40; ++i) {
      Vec2 drag = aim.DragFor(error) * 0.5f;
      Vec2 after = error - trueGain * drag;
      aim.Learn(error, after, drag);
      error = after;
      if (glm::length(error) < 40) error = {400, -200};  // a new target
    }
    EXPECT_NEAR(aim.gain.x, trueGain, 0.05f * trueGain) << trueGain;
    EXPECT_NEAR(aim.gain.y, trueGain, 0.05f * trueGain) << trueGain;
  }
}

TEST(AimModel, AViewAtItsLimitIsToldApartFromAMovingTarget) {
  AimModel aim;
  // Slid 100 px right, nothing moved on screen: the view cannot turn further that way.
  AimModel::Lesson blocked = aim.Learn({500, 0}, {500, 0}, {100, 0});
  EXPECT_FALSE(blocked.movedX);
  EXPECT_TRUE(blocked.movedY);  // no slide on y: nothing to judge
  EXPECT_FLOAT_EQ(aim.gain.x, 1);
  // The target ran the other way faster than the view turned: no lesson, but the view moved.
  AimModel::Lesson ran = aim.Learn({500, 0}, {520, 0}, {100, 0});
  EXPECT_TRUE(ran.movedX);
  EXPECT_FLOAT_EQ(aim.gain.x, 1);
  // The prediction allows for slides not yet seen.
  EXPECT_EQ(aim.PredictError({100, 50}, {60, 50}), Vec2(40, 0));
}

}  // namespace
