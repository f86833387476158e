/*
 * Maps between the numbered slot keys in the settings store and a compact list of carried guns,
 * replacing or skipping stored indexes that fail the gun count check.
 */
#include "game/campaign/GunSlots.h"

#include "engine/content/Settings.h"
#include "engine/core/Log.h"

namespace game {

std::string SlotKey(int slot) { return "Slot" + std::to_string(slot); }

std::vector<int> LoadGunSlots(int gunCount) {
  auto valid = [gunCount](int gun) { return gunCount < 0 || (gun >= 0 && gun < gunCount); };
  std::vector<int> slots;
  int first = engine::Settings::GetInt(SlotKey(0), 0);
  if (!valid(first)) {
    engine::Log::Warning("Slot0 holds gun " + std::to_string(first) + ", which does not exist" +
                         "; carrying gun 0");
    first = 0;
  }
  slots.push_back(first);
  for (int k = 1; k < kGunSlots; ++k) {
    int gun = engine::Settings::GetInt(SlotKey(k), 0);
    // Empty slots are skipped, so a list position need not equal its slot number: stored 2, 0, 5,
    // 0 loads as {2, 5}, and saving that list moves gun 5 to Slot1.
    if (gun == 0) continue;
    if (!valid(gun)) {
      engine::Log::Warning(SlotKey(k) + " holds gun " + std::to_string(gun) +
                           ", which does not exist; the slot is left empty");
      continue;
    }
    slots.push_back(gun);
  }
  return slots;
}

// Entries past kGunSlots are not written.
void SaveGunSlots(const std::vector<int>& slots) {
  for (int p = 0; p < kGunSlots; ++p) {
    bool used = p < static_cast<int>(slots.size());
    int gun = used ? slots[static_cast<size_t>(p)] : 0;
    engine::Settings::SetInt(SlotKey(p), gun);
    if (used) engine::Log::Info(SlotKey(p) + "/" + std::to_string(gun));
  }
}

}  // namespace game
