#pragma once
// The "menu" section of the run report: which front screen is up, what its panels and texts
// show, and where every control lies on the screen (pixels, origin bottom-left), so that tests
// and bots can check a screenshot against the layout.
#include <nlohmann/json_fwd.hpp>

namespace game {

void WriteMenuReport(nlohmann::ordered_json& report);

}  // namespace game
