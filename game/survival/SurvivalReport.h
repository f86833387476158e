#pragma once
// The "SurvivalMode" section of the run report: the run as the controller holds it.
namespace game {
void InstallSurvivalReport();
}  // namespace game
