/*
 * Puts the shared frame clock back to the values its fields start with.
 */
#include "engine/core/Time.h"

namespace engine {
void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  timeScale = 1;
  time = unscaledTime = 0;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 1.0f / 3.0f;
  frameCount = 0;
  targetFrameRate = 60;
}
}  // namespace engine
