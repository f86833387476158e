#pragma once
// Seeded random numbers; headless runs seed it so a run is reproducible.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float Value();
};

}  // namespace engine
