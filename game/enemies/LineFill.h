#pragma once
// A line renderer used as a fill picture over a character: the points the content gives are the
// whole shape (a straight bar, or a ring), and a fill amount draws the first part of it by
// length. There is no world-space interface canvas, so the floating bars are lines.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"

namespace game {

class LineFill {
 public:
  // Shows amount (clamped to 0..1) of the line's full shape; the first call on a line keeps its
  // points as that shape.
  void Apply(engine::LineRenderer* line, float amount);
  float amount() const { return amount_; }

 private:
  std::vector<engine::Vec3> full_;
  const engine::LineRenderer* shapeOf_ = nullptr;
  float amount_ = 1;
};

}  // namespace game
