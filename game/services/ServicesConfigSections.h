#pragma once
// The store and review sections of the services config (kept apart from the ads sections).
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/ServicesConfig.h"

namespace game {

// Reads "store" and "review" from a config document into out; false with a reason.
bool ReadPlatformSections(const nlohmann::json& doc, ServicesConfig& out, std::string& error);
// IRONPOST_REVIEW_FAIL: none, request or launch; other values are logged and ignored.
void ApplyPlatformEnvironment(ServicesConfig& config);

}  // namespace game
