#pragma once
// The level camera on the main camera (partial: the aim angles that shots and the body turn
// follow; the per-mode driving comes with the camera work).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class GameCamera : public engine::Component {
 public:
  float angleH = 0;            // horizontal aim angle relative to the path direction, degrees
  float angleV = 0;            // vertical aim angle, positive upwards
  float currentCamRotate = 0;  // sum of the corner turns, degrees

  void Fields(engine::FieldVisitor& v) override {
    v("angleH", angleH);
    v("angleV", angleV);
    v("currentCamRotate", currentCamRotate);
  }
};

}  // namespace game
