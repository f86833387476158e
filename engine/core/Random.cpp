/*
 * Draws every number from one shared generator, so a run repeats only with the same seed and the
 * same order of calls.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 g(12345);
  return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends: Range(0, 3) asks for 0 to 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Gen());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(Gen());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
