/*
 * Reads and writes the player's options straight through the settings store, with no cached copy;
 * the aim multiplier is clamped both ways, so a stored 1000 reads as 4.
 */
#include "game/save/PlayerOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Settings.h"

namespace game {

namespace {
// std::clamp would hand NaN on, and lround has no defined result for it.
float Clamp(float m) {
  if (!(m == m)) return 1;  // NaN
  return std::clamp(m, PlayerOptions::kMinAimSensitivity, PlayerOptions::kMaxAimSensitivity);
}
}  // namespace

float PlayerOptions::AimSensitivity() {
  return Clamp(static_cast<float>(engine::Settings::GetInt(kAimSensitivityKey, 100)) / 100.0f);
}

void PlayerOptions::SetAimSensitivity(float multiplier) {
  engine::Settings::SetInt(kAimSensitivityKey,
                           static_cast<int>(std::lround(Clamp(multiplier) * 100.0f)));
}

bool PlayerOptions::Fullscreen() { return engine::Settings::GetInt(kFullscreenKey, 0) == 1; }

void PlayerOptions::SetFullscreen(bool on) { engine::Settings::SetInt(kFullscreenKey, on ? 1 : 0); }

}  // namespace game
