#pragma once
// Player options kept as single values in the settings store, beside the saved record.
//   "AimSensitivity": the drag-aim multiplier in hundredths (25 to 400; absent: 100, that is 1x).
//     Every mode's drag aim multiplies its turn per pixel by AimSensitivity().
//   "Fullscreen": 1 when the desktop window runs fullscreen, 0 (or absent) windowed.
namespace game {

class PlayerOptions {
 public:
  static constexpr const char* kAimSensitivityKey = "AimSensitivity";
  static constexpr const char* kFullscreenKey = "Fullscreen";
  static constexpr float kMinAimSensitivity = 0.25f;
  static constexpr float kMaxAimSensitivity = 4.0f;

  // The stored multiplier, clamped to [0.25, 4]; 1 when absent.
  static float AimSensitivity();
  // Stores the multiplier, clamped, to the nearest hundredth.
  static void SetAimSensitivity(float multiplier);
  static bool Fullscreen();
  static void SetFullscreen(bool on);
};

}  // namespace game
