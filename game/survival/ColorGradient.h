#pragma once
// A colour over 0..1 from keys, blended linearly between them and held past the ends.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

struct ColorGradient {
  struct Key {
    float time = 0;
    engine::Color color = engine::Color::White();
    void Fields(engine::FieldVisitor& v) {
      v("time", time);
      v("color", color);
    }
  };
  std::vector<Key> keys;  // in increasing time

  bool empty() const { return keys.empty(); }
  engine::Color Evaluate(float t) const;
  void Fields(engine::FieldVisitor& v) { v("keys", keys); }
};

}  // namespace game
