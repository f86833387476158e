#pragma once
// How a drag moves the view, as the bot has learnt it. A drag of d pixels shifts what is on
// screen by about -gain * d pixels (dragging right turns the view right, so things slide left).
// The bot starts with a guess and corrects it from what it sees, like a player getting used to
// a new phone's sensitivity.
#include "engine/core/Math.h"

namespace app::autoplay {

class AimModel {
 public:
  static constexpr float kMinGain = 0.2f;
  static constexpr float kMaxGain = 5.0f;

  engine::Vec2 gain{1, 1};

  // Where the target stands now relative to the crosshair, from where it was seen and the
  // slides made since.
  engine::Vec2 PredictError(engine::Vec2 seenError, engine::Vec2 slidSince) const {
    return seenError - gain * slidSince;
  }
  // The drag that would bring an error to the crosshair.
  engine::Vec2 DragFor(engine::Vec2 error) const { return error / gain; }

  // One observation: the error went from `before` to `after` while the thumb slid `slid`.
  // Axes with too small a slide, or a change the wrong way (the target moved, or the view is at
  // its limit), teach nothing. Returns per axis whether the slide had any effect at all.
  struct Lesson {
    bool movedX = true, movedY = true;
  };
  // With adjust false only the effect is judged (far off screen the view is not linear).
  Lesson Learn(engine::Vec2 before, engine::Vec2 after, engine::Vec2 slid, bool adjust = true);

 private:
  static bool LearnAxis(float before, float after, float slid, float& gain, bool adjust);
};

}  // namespace app::autoplay
