/*
 * Cuts a polyline to a share of its length by walking its segments, always from a saved copy,
 * since the line's own points are overwritten.
 */
#include "game/enemies/LineFill.h"

#include <glm/geometric.hpp>

namespace game {

void LineFill::Apply(engine::LineRenderer* line, float amount) {
  amount_ = engine::math::Clamp01(amount);
  if (!line) return;
  if (line != shapeOf_) {
    full_ = line->positions;
    shapeOf_ = line;
  }
  float total = 0;
  for (size_t i = 1; i < full_.size(); ++i) total += glm::distance(full_[i - 1], full_[i]);
  if (amount_ >= 1 || full_.size() < 2) {
    line->positions = amount_ > 0 ? full_ : std::vector<engine::Vec3>{};
    return;
  }
  std::vector<engine::Vec3> shown;
  float left = amount_ * total;
  if (left <= 0) {
    line->positions = shown;
    return;
  }
  shown.push_back(full_[0]);
  for (size_t i = 1; i < full_.size(); ++i) {
    float seg = glm::distance(full_[i - 1], full_[i]);
    // The cut falls in this segment. Points (0,0,0), (4,0,0), (4,4,0) at 0.75 leave 6 of 8; after
    // the first segment 2 remain, so the line ends at (4,2,0).
    if (seg >= left) {
      shown.push_back(seg > 0 ? glm::mix(full_[i - 1], full_[i], left / seg) : full_[i]);
      break;
    }
    shown.push_back(full_[i]);
    left -= seg;
  }
  line->positions = std::move(shown);
}

}  // namespace game
