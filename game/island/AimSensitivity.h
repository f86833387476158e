#pragma once
// The player's drag-aim multiplier from the settings store: "AimSensitivity" in hundredths,
// 25 to 400, 100 (1x) when absent.
namespace game {

float IslandAimSensitivity();

}  // namespace game
