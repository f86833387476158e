/*
 * Checks the easing curves by calling EaseEvaluate directly, with no engine or scene running. One
 * test walks the whole Ease enum for end points and range, one compares chosen samples with
 * hand-worked values, and the last two check the shape of the sine, Back and Elastic curves.
 * Tolerances allow for float rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Back and Elastic curves leave the 0 to 1 range on purpose, so the range check below must skip
// them. A new curve that overshoots has to be listed here, or that check fails.
bool Overshoots(Ease e) {
  switch (e) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return true;
    default:
      return false;
  }
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
  // Casting each index back to Ease relies on the values running from 0 without gaps and on Count
  // coming last. A curve added before Count is then tested with no change here.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    EXPECT_NEAR(EaseEvaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(EaseEvaluate(e, 1), 1, 1e-5);
    // Out of range input clamps.
    EXPECT_NEAR(EaseEvaluate(e, -0.5f), 0, 1e-5);
    EXPECT_NEAR(EaseEvaluate(e, 1.5f), 1, 1e-5);
    if (!Overshoots(e)) {
      // Adding 0.05 repeatedly accumulates rounding, so the last sample may miss 1 exactly; the
      // end point has its own check above.
      for (float t = 0; t <= 1.0f; t += 0.05f) {
        float v = EaseEvaluate(e, t);
        EXPECT_GE(v, -1e-5f) << t;
        EXPECT_LE(v, 1 + 1e-5f) << t;
      }
    }
  }
}

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValues) {
  // For example, InOutCubic at 0.75 is 1 - (2 * 0.25)^3 / 2 = 0.9375.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 1 - 1.0f / 32},
      {Ease::InExpo, 0.5f, 1.0f / 32},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::InBounce, 1 - 1 / 2.75f, 0.0f},
      // Back: s = 1.70158, OutBack(0.5) = 1 + 2.70158 * -0.125 + 1.70158 * 0.25.
      {Ease::OutBack, 0.5f, 1 - 2.70158f * 0.125f + 1.70158f * 0.25f},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-4) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, SineCurvesAreSymmetric) {
  for (float t = 0; t <= 1.0f; t += 0.1f) {
    EXPECT_NEAR(EaseEvaluate(Ease::InOutSine, t) + EaseEvaluate(Ease::InOutSine, 1 - t), 1, 1e-5);
    EXPECT_NEAR(EaseEvaluate(Ease::InSine, t), 1 - EaseEvaluate(Ease::OutSine, 1 - t), 1e-5);
  }
}

TEST(EaseTest, BackCurvesOvershoot) {
  float peak = 0, dip = 0;
  // With s = 1.70158, OutBack is highest near t = 0.58 at about 1.10, and InBack mirrors it with
  // about -0.10 near t = 0.42. Steps of 0.01 are fine enough to land close to both.
  for (float t = 0; t <= 1.0f; t += 0.01f) {
    peak = std::max(peak, EaseEvaluate(Ease::OutBack, t));
    dip = std::min(dip, EaseEvaluate(Ease::InBack, t));
  }
  // The standard overshoot peaks about 10% past the end.
  EXPECT_GT(peak, 1.09f);
  EXPECT_LT(peak, 1.11f);
  EXPECT_LT(dip, -0.09f);
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.6f), 1.0f);
  // A larger overshoot goes further.
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.6f, 3.0f), EaseEvaluate(Ease::OutBack, 0.6f));
  EXPECT_GT(EaseEvaluate(Ease::OutElastic, 0.15f), 1.0f);
}

}  // namespace
