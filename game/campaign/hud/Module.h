#pragma once

namespace game {
// Registers the campaign HUD's component types, the operations its buttons bind to, and the
// "hud" section of the run report. Idempotent; part of InstallCampaign().
void InstallCampaignHud();
}  // namespace game
