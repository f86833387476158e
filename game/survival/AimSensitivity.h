#pragma once
// The player's drag-aim multiplier: the settings key "AimSensitivity" in hundredths, 25 to 400,
// absent meaning 100 (1x).
namespace game {
float SurvivalAimSensitivity();
}  // namespace game
