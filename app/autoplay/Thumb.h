#pragma once
// The bot's finger on the glass. It lands, slides no faster than a thumb can, and lifts, all
// through the same touch events a phone sends; it remembers its own slides so the aim can
// allow for movements the eyes have not seen the effect of yet.
#include <deque>

#include "engine/core/Math.h"

namespace app::autoplay {

class Thumb {
 public:
  // maxSpeed: pixels per second of sliding.
  explicit Thumb(float maxSpeed, int finger = 0) : maxSpeed_(maxSpeed), finger_(finger) {}

  // At most maxStep along the way from `from` to `to`.
  static engine::Vec2 LimitStep(engine::Vec2 from, engine::Vec2 to, float maxStep);

  bool down() const { return down_; }
  engine::Vec2 position() const { return position_; }
  float maxSpeed() const { return maxSpeed_; }
  // Seconds since the finger last landed or lifted.
  double SinceChange(double now) const { return now - changedAt_; }

  // Lands at `at` (nothing if already down).
  void Press(engine::Vec2 at, double now);
  // Lifts where it is (nothing if up).
  void Release(double now);
  // Slides towards goal for one frame of dt seconds; returns the movement made (zero when up).
  engine::Vec2 SlideToward(engine::Vec2 goal, float dt, double now);

  // Sum of the slides made at or after time t (that the eyes of a sight at t have not seen).
  engine::Vec2 SlidSince(double t) const;
  // Sum of the slides made in [from, to).
  engine::Vec2 SlidBetween(double from, double to) const;
  // Drops slides older than t.
  void Forget(double t);

 private:
  struct Slide {
    double time;
    engine::Vec2 delta;
  };
  float maxSpeed_;
  int finger_;
  bool down_ = false;
  engine::Vec2 position_{0, 0};
  double changedAt_ = -1e9;
  std::deque<Slide> slides_;
};

}  // namespace app::autoplay
