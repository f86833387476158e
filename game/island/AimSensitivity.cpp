/*
 * Reads whole hundredths and clamps them before dividing, so a stored 1000 gives 4.0.
 */
#include "game/island/AimSensitivity.h"

#include <algorithm>

#include "engine/content/Settings.h"

namespace game {

float IslandAimSensitivity() {
  int hundredths = engine::Settings::GetInt("AimSensitivity", 100);
  return static_cast<float>(std::clamp(hundredths, 25, 400)) / 100.0f;
}

}  // namespace game
