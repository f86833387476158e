/*
 * Plays one finger as touch events and logs the slides it makes. Press opens a touch, SlideToward
 * moves it once per frame, and Release ends it where it stands, leaving the log intact. Callers
 * pass times that do not go backwards, since Forget trims from the front and stops at the first
 * slide recent enough.
 */
#include "app/autoplay/Thumb.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"

namespace app::autoplay {

using engine::InputInjector;
using engine::Vec2;

Vec2 Thumb::LimitStep(Vec2 from, Vec2 to, float maxStep) {
  Vec2 d = to - from;
  float len = glm::length(d);
  if (len <= maxStep || len <= 0) return to;
  // From (0,0) to (30,40) with maxStep 10, the length is 50 and the result (6,8).
  return from + d * (maxStep / len);
}

void Thumb::Press(Vec2 at, double now) {
  if (down_) return;
  down_ = true;
  position_ = at;
  changedAt_ = now;
  InputInjector::TouchDown(finger_, at);
}

void Thumb::Release(double now) {
  if (!down_) return;
  down_ = false;
  changedAt_ = now;
  InputInjector::TouchUp(finger_, position_);
}

Vec2 Thumb::SlideToward(Vec2 goal, float dt, double now) {
  if (!down_ || dt <= 0) return {0, 0};
  Vec2 next = LimitStep(position_, goal, maxSpeed_ * dt);
  Vec2 delta = next - position_;
  if (delta.x == 0 && delta.y == 0) return delta;
  position_ = next;
  InputInjector::TouchMove(finger_, next);
  slides_.push_back({now, delta});
  return delta;
}

Vec2 Thumb::SlidSince(double t) const {
  Vec2 sum{0, 0};
  for (const auto& s : slides_)
    if (s.time >= t) sum += s.delta;
  return sum;
}

Vec2 Thumb::SlidBetween(double from, double to) const {
  Vec2 sum{0, 0};
  // Half-open, so back-to-back intervals count no slide twice.
  for (const auto& s : slides_)
    if (s.time >= from && s.time < to) sum += s.delta;
  return sum;
}

void Thumb::Forget(double t) {
  while (!slides_.empty() && slides_.front().time < t) slides_.pop_front();
}

}  // namespace app::autoplay
