#pragma once
// The "enemies" section of the run report: every living enemy of the running level.
#include <nlohmann/json_fwd.hpp>

namespace game {

// Adds the report contributor once.
void InstallEnemyReport();
// The section as the report writes it (an empty array outside a campaign level).
void WriteEnemyReport(nlohmann::ordered_json& report);

}  // namespace game
