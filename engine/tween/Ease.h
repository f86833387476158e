#pragma once
// Easing curves: progress t in [0, 1] to an eased fraction (0 at 0, 1 at 1; back and elastic
// curves leave [0, 1] on the way).

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Count
};

// The usual overshoot of the back curves (about 10%).
constexpr float kBackOvershoot = 1.70158f;

// Eased fraction at t (clamped to [0, 1]); overshoot only shapes the back curves.
float EaseEvaluate(Ease ease, float t, float overshoot = kBackOvershoot);

// Name for logs and tests ("OutBack").
const char* EaseName(Ease ease);

}  // namespace engine
