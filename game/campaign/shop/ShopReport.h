#pragma once
// The "shop" section of the run report: which tab shows, where the layout put the shop's parts
// on the screen (pixels, origin bottom-left) and what its texts say, for screenshot checks.
#include <nlohmann/json_fwd.hpp>

namespace game {

void WriteShopReport(nlohmann::ordered_json& report);

}  // namespace game
