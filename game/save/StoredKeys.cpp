/*
 * Checks the store's progress numbers against their ranges and writes a repaired value back, so
 * the warning is not repeated at the next read. The load-time repair covers the two level keys;
 * StoredIndex does the same for a list index when it is read.
 */
#include "game/save/StoredKeys.h"

#include <algorithm>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "game/save/GameData.h"

namespace game {

using engine::Settings;

void RepairStoredProgress() {
  // One past the last level: what winning level 30 stores.
  const int top = GameData::kCampaignLevels + 1;
  // LastLevel is repaired first because CurrentLevel's repair builds on it: with 30 levels, a
  // stored 45 becomes 31, and a CurrentLevel of 0 then becomes 30.
  int last = 0;
  bool hasLast = Settings::HasKey("LastLevel");
  if (hasLast) {
    last = Settings::GetInt("LastLevel", 1);
    if (last < 1 || last > top) {
      int repaired = std::clamp(last, 1, top);
      engine::Log::Warning("Stored \"LastLevel\" " + std::to_string(last) +
                           " is no campaign level; repaired to " + std::to_string(repaired));
      Settings::SetInt("LastLevel", repaired);
      last = repaired;
    }
  }
  if (Settings::HasKey("CurrentLevel")) {
    int current = Settings::GetInt("CurrentLevel", 1);
    if (current < 1 || current > top) {
      // The level the player reached is the sound guess.
      int repaired = hasLast ? std::min(last, GameData::kCampaignLevels) : 1;
      engine::Log::Warning("Stored \"CurrentLevel\" " + std::to_string(current) +
                           " is no campaign level; repaired to " + std::to_string(repaired));
      Settings::SetInt("CurrentLevel", repaired);
    }
  }
}

int StoredIndex(const std::string& key, int count, int fallback) {
  // An absent key reads as fallback, which passes unwritten when it is in range.
  int v = Settings::GetInt(key, fallback);
  if (count <= 0 || (v >= 0 && v < count)) return v;
  engine::Log::Warning("Stored \"" + key + "\" " + std::to_string(v) + " names none of the " +
                       std::to_string(count) + " entries; repaired to " + std::to_string(fallback));
  Settings::SetInt(key, fallback);
  return fallback;
}

}  // namespace game
