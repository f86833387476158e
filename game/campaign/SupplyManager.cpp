/*
 * Refills the carried guns and items from saved settings; LoadSupply first forces the slot list
 * back to kSlots entries.
 */
#include "game/campaign/SupplyManager.h"

#include <string>

#include "engine/content/Settings.h"

namespace game {

void SupplyManager::LoadSupply() {
  slot.resize(kSlots);
  for (int i = 0; i < kSlots; ++i)
    slot[static_cast<size_t>(i)] = engine::Settings::GetInt("Slot" + std::to_string(i), 0);
  hasShied = engine::Settings::GetInt("Shield", 0);
  hasHat = engine::Settings::GetInt("Hat", 0);
}

}  // namespace game
