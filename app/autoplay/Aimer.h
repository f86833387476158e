#pragma once
// The bot's aiming mind, shared by the bots that drag to aim: which enemy to bring under the
// crosshair, how far the thumb still has to slide for it (allowing for slides the eyes have not
// seen the effect of yet and for the target's own motion), and what the sight teaches about the
// drag's sensitivity. A target the view cannot be turned onto is left alone for a while.
#include <cstdint>
#include <utility>
#include <vector>

#include "app/autoplay/Aim.h"
#include "app/autoplay/Perception.h"
#include "app/autoplay/Thumb.h"

namespace app::autoplay {

class Aimer {
 public:
  // Forgets the target and what was learnt of targets (not the sensitivity).
  void Reset();
  // The enemy to aim at in s: the one being aimed at unless it hides while another shows or a
  // boss shows; otherwise the one nearest the crosshair (in sight, on screen and bosses first).
  const TargetSight* Choose(const Sight& s, double now);
  // Compares this sight with the last one of the same target: the sensitivity (from targets
  // holding still), the target's own drift, and whether the view is at its limit.
  void Learn(const Sight& s, const TargetSight& t, const Thumb& thumb);
  // The slide that would bring t under the crosshair by now.
  engine::Vec2 Want(const Sight& s, const TargetSight& t, const Thumb& thumb, double now) const;
  // Where t is by now relative to the crosshair, in pixels.
  engine::Vec2 Error(const Sight& s, const TargetSight& t, const Thumb& thumb, double now) const;

  AimModel model;
  uint32_t targetId = 0;

 private:
  std::vector<std::pair<uint32_t, double>> unreachable_;  // target, until
  int strikes_ = 0;
  double sampleTime_ = -1;
  uint32_t sampleTarget_ = 0;
  engine::Vec2 sampleError_{0, 0};
  engine::Vec2 targetDrift_{0, 0};  // how fast the target moves across the screen by itself, px/s
};

}  // namespace app::autoplay
