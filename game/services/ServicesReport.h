#pragma once
// The run report's "services" section: the store build, which ad networks are on and what they
// did, the banners, analytics, push and the reminder. It names no identifier or token.
#include <nlohmann/json_fwd.hpp>

namespace game {

void WriteServicesReport(nlohmann::ordered_json& report);

}  // namespace game
