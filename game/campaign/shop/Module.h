#pragma once

namespace game {

// Registers the shop's components and the operations its buttons call (idempotent).
void InstallCampaignShop();

}  // namespace game
