/*
 * Finds the first key at or after t and blends from the one before it; without keys the result is
 * white.
 */
#include "game/survival/ColorGradient.h"

namespace game {

engine::Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return engine::Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t > b.time) continue;
    float span = b.time - a.time;
    // Keys at 0.2 and 0.6 with t = 0.3 give w = 0.25.
    float w = span > 0 ? (t - a.time) / span : 1;
    return engine::Lerp(a.color, b.color, w);
  }
  return keys.back().color;
}

}  // namespace game
