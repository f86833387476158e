// The frame clock and fixed steps, and the seeded random numbers.
#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Clock tests run frames of a chosen length and read the time fields, while this component and a
// physics hook count the fixed steps those frames cause. The random tests need no engine fixture:
// they seed the shared generator, then check its sequences, bounds and spread.
class Stepper : public Component {
 public:
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

class TimeTest : public testing_support::EngineTest {};

TEST_F(TimeTest, DeltaTimeIsClampedAndScaledWithUnscaledBesideIt) {
  struct Case {
    float real, scale;
    float delta, unscaled;
  };
  const float third = 1.0f / 3.0f;
  // The clamp comes before the scale: a 1 s frame at double speed is cut to 1/3 s and then doubled
  // to 2/3 s. A negative frame time counts as zero.
  const Case cases[] = {
      {1.0f / 60, 1, 1.0f / 60, 1.0f / 60}, {1.0f / 60, 0.5f, 1.0f / 120, 1.0f / 60},
      {1.0f / 60, 0, 0, 1.0f / 60},         {1.0f, 1, third, third},  // a stall is clamped
      {1.0f, 2, 2 * third, third},          {-0.5f, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Time::timeScale = c.scale;
    RunFrames(1, c.real);
    EXPECT_FLOAT_EQ(Time::deltaTime, c.delta) << c.real << " x" << c.scale;
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, c.unscaled) << c.real << " x" << c.scale;
  }
}

TEST_F(TimeTest, ClocksAndFrameCountAccumulate) {
  RunFrames(60);
  // The first 60 frames add 1 s to both clocks. The next 60 add 0.5 s of scaled time but a full
  // second unscaled, giving 1.5 and 2.
  Time::timeScale = 0.5f;
  RunFrames(60);
  EXPECT_EQ(Time::frameCount, 120);
  EXPECT_NEAR(Time::time, 1.5, 1e-5);
  EXPECT_NEAR(Time::unscaledTime, 2.0, 1e-5);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-5);
  Time::fixedDeltaTime = 0.01f;
  Time::maximumDeltaTime = 1;
  Engine::Reset();  // a test changing the clock leaves nothing behind
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::time, 0);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime, 1.0f / 3.0f);
}

TEST_F(TimeTest, FixedStepsCountOverASecond) {
  struct Case {
    float dt, scale;
    int steps;  // in one second of real time at the default 0.02 s step
  };
  // Steps follow scaled time: 1 s at half speed is 0.5 s, or 25 steps of 0.02 s. Long frames catch
  // up, so each 0.1 s frame runs five steps.
  const Case cases[] = {
      {1.0f / 60, 1, 50}, {1.0f / 30, 1, 50},    {1.0f / 144, 1, 50}, {0.1f, 1, 50},
      {0.02f, 1, 50},     {1.0f / 60, 0.5f, 25}, {1.0f / 60, 0, 0},   {1.0f / 60, 2, 100},
  };
  int physics = 0;
  // Added once before the loop, and it goes on counting after each reset inside it. It must be
  // removed by hand, as it refers to a local.
  int hook = Engine::AddHook(Engine::Phase::Physics, [&] { ++physics; });
  for (const Case& c : cases) {
    Engine::Reset();
    Stepper* s = Object::Create("s")->AddComponent<Stepper>();
    Time::timeScale = c.scale;
    physics = 0;
    RunSeconds(1, c.dt);
    EXPECT_EQ(physics, c.steps) << "dt " << c.dt << " x" << c.scale;
    EXPECT_EQ(s->fixed, c.steps) << "dt " << c.dt << " x" << c.scale;  // Start comes first
  }
  Engine::RemoveHook(hook);
}

TEST_F(TimeTest, AStallRunsABoundedNumberOfStepsAndDoesNotSpiral) {
  int physics = 0;
  int hook = Engine::AddHook(Engine::Phase::Physics, [&] { ++physics; });
  // Raised so that the whole second gets through; the default limit of 1/3 s would cut the frame
  // short.
  Time::maximumDeltaTime = 1.0f;
  RunFrames(1, 1.0f);  // 50 steps owed: capped, and the debt dropped
  EXPECT_EQ(physics, 8);
  physics = 0;
  // Of the 50 steps owed, 8 ran. If the other 42 were still owed, these frames would run more than
  // one step each.
  RunFrames(3, 0.02f);
  EXPECT_EQ(physics, 3);
  Engine::RemoveHook(hook);
}

// --- Random ---

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  // Mixes the three kinds of draw, so a repeat must match across all of them and in the same
  // order.
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 20; ++i) {
      v.push_back(Random::Value());
      v.push_back(static_cast<float>(Random::Range(0, 1000)));
      v.push_back(Random::Range(-5.0f, 5.0f));
    }
    return v;
  };
  Random::Seed(42);
  auto a = draw();
  // Without seeding again, the second run would simply continue the first.
  Random::Seed(42);
  auto b = draw();
  Random::Seed(43);
  auto c = draw();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  struct Case {
    int lo, hi;
  };
  Random::Seed(7);
  for (Case c : {Case{0, 10}, Case{-5, 5}, Case{3, 4}, Case{0, 2}, Case{-100, -90}}) {
    std::set<int> seen;
    // With at most ten possible values, 5000 draws should meet every one, and the fixed seed makes
    // the outcome repeatable.
    for (int i = 0; i < 5000; ++i) {
      int v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi) << "the upper bound is exclusive";
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo) << "every value comes up";
  }
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // The width of this range does not fit in an int, so a plain subtraction of the bounds would
  // overflow.
  int wide = Random::Range(INT_MIN, INT_MAX);
  EXPECT_LT(wide, INT_MAX);
}

TEST(RandomTest, FloatRangesStayInsideAndSpreadOut) {
  Random::Seed(9);
  struct Case {
    float lo, hi;
  };
  for (Case c : {Case{0, 1}, Case{-2.5f, 2.5f}, Case{10, 10.001f}}) {
    // Each starts at the opposite end of the range, so the draws have to pull it across.
    float mn = c.hi, mx = c.lo;
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      float v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      sum += v;
    }
    float span = c.hi - c.lo;
    // For -2.5 to 2.5 the span is 5, so the extremes must come within 0.05 of the ends and the
    // mean within 0.1 of zero.
    EXPECT_LT(mn - c.lo, span * 0.01f);
    EXPECT_LT(c.hi - mx, span * 0.01f);
    EXPECT_NEAR(sum / n, (c.lo + c.hi) / 2.0, span * 0.02);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

}  // namespace
