#pragma once
// The guns carried into a level, as the settings store keeps them: "Slot0" to "Slot3" hold gun
// indexes (positions in the character's gun list). Slot 0 is always carried (gun 0 when the key
// is absent); a 0 in slots 1 to 3 is an empty slot. The shop writes them, the HUD and the
// supplies read them.
#include <string>
#include <vector>

namespace game {

constexpr int kGunSlots = 4;

// The carried guns in slot order. A stored index that names no gun (outside 0..gunCount-1) is
// dropped with a log line, so the level falls back to the guns really carried; a bad slot 0
// falls back to gun 0. gunCount < 0 skips the check.
std::vector<int> LoadGunSlots(int gunCount);
// Writes the list to "Slot0".."Slot3" (0 after its end), logging "Slot<p>/<gun>" for each
// carried gun.
void SaveGunSlots(const std::vector<int>& slots);
std::string SlotKey(int slot);

}  // namespace game
