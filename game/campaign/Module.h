#pragma once

namespace game {
// Registers this folder's component types (and report sections). Idempotent.
void InstallCampaign();
}  // namespace game
