#pragma once
// Frame clock. deltaTime is the clamped real frame time times timeScale.

namespace engine {

struct Time {
  static inline float deltaTime = 0;          // scaled frame time
  static inline float unscaledDeltaTime = 0;  // real frame time (clamped)
  static inline float timeScale = 1;
  static inline double time = 0;               // scaled time since start
  static inline double unscaledTime = 0;       // real time since start
  static inline float fixedDeltaTime = 0.02f;  // physics step
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline long long frameCount = 0;
  static inline int targetFrameRate = 60;
  static double realtimeSinceStartup() { return unscaledTime; }
  static void Reset();
};

}  // namespace engine
