#include "app/autoplay/Aim.h"

#include <algorithm>
#include <cmath>

namespace app::autoplay {

namespace {
constexpr float kMinSlide = 30;  // pixels of slide worth learning from
constexpr float kBlend = 0.3f;   // weight of a new observation
}  // namespace

bool AimModel::LearnAxis(float before, float after, float slid, float& g, bool adjust) {
  if (std::fabs(slid) < kMinSlide) return true;
  float change = after - before;
  float expected = -g * slid;
  // Nothing moved although the thumb slid far: the view is against its limit.
  if (std::fabs(change) < 0.1f * std::fabs(expected)) return false;
  if (!adjust) return true;
  float observed = -change / slid;
  if (observed <= 0) return true;  // the target itself moved the other way
  observed = std::clamp(observed, kMinGain, kMaxGain);
  g = std::clamp(g + kBlend * (observed - g), kMinGain, kMaxGain);
  return true;
}

AimModel::Lesson AimModel::Learn(engine::Vec2 before, engine::Vec2 after, engine::Vec2 slid,
                                 bool adjust) {
  Lesson l;
  l.movedX = LearnAxis(before.x, after.x, slid.x, gain.x, adjust);
  l.movedY = LearnAxis(before.y, after.y, slid.y, gain.y, adjust);
  return l;
}

}  // namespace app::autoplay
