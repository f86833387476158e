/*
 * Loads the live record from its resource file and applies the changes that need more than a plain
 * setter. Load registers the loader first, then asks Resources for the holder; the loader finds
 * and reads the file and passes its text to FromText, which leaves the record itself to
 * ParseDataKeeper. The changes here touch only memory.
 */
#include "game/save/GameData.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace game {

namespace {
void InstallLoader() {
  // Keeps later calls to Load from registering the loader again.
  static bool done = false;
  if (done) return;
  done = true;
  engine::Resources::RegisterLoader<GameData>(
      [](const std::string& path) -> std::shared_ptr<GameData> {
        std::string file = engine::Resources::FindFile(path, {".json"});
        std::string text;
        if (file.empty() || !engine::Resources::ReadText(file, text)) {
          engine::Log::Error("GameData: holder resource '" + path + "' not found under " +
                             engine::Resources::Root());
          return nullptr;
        }
        auto holder = std::make_shared<GameData>();
        std::string error;
        if (!GameData::FromText(text, *holder, error)) {
          engine::Log::Error("GameData: " + file + ": " + error);
          return nullptr;
        }
        return holder;
      });
}
}  // namespace

std::shared_ptr<GameData> GameData::Load() {
  InstallLoader();
  return engine::Resources::Load<GameData>("GameData");
}

bool GameData::FromText(const std::string& text, GameData& out, std::string& error) {
  nlohmann::json root;
  std::string why;
  if (!engine::ParseJson(text, root, why) || !root.is_object()) {
    // An empty reason means the text parsed but its root is not an object, so the message
    // describes the expected shape.
    error = why.empty() ? "expected {\"DataKeeper\": {...}}" : "not valid JSON: " + why;
    return false;
  }
  game::DataKeeper record;
  auto it = root.find("DataKeeper");
  // Without the key, the holder gets a default record and the load succeeds. A null under it is
  // refused, since ParseDataKeeper requires an object. No repairs list is passed, so repaired
  // values are not reported.
  if (it != root.end() && !ParseDataKeeper(it->dump(), record, error)) return false;
  out.SetDataKeeper(std::move(record));
  return true;
}

void GameData::GrowLevelData(int count) {
  while (static_cast<int>(dataKeeper_.levelData.size()) < count) AddLevelData();
}

void GameData::SetLevelData(int levelIndex, int starIndex, bool value) {
  auto& levels = dataKeeper_.levelData;
  // The level index is checked first because the last test uses it to look up the star list.
  if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size()) || starIndex < 0 ||
      starIndex >= static_cast<int>(levels[static_cast<size_t>(levelIndex)].levelStarts.size())) {
    engine::Log::Warning("GameData: no star " + std::to_string(starIndex) + " of level index " +
                         std::to_string(levelIndex) + " in the saved list of " +
                         std::to_string(levels.size()) + " levels; ignored");
    return;
  }
  levels[static_cast<size_t>(levelIndex)].levelStarts[static_cast<size_t>(starIndex)] = value;
}

void GameData::AddCoin(int value) {
  // Summed in 64 bits: 999999999 plus 2147483647 overflows an int, but here gives 3147483646 and
  // is cut to kMaxCoin. The lower limit only keeps the cast valid, so a large negative amount can
  // leave the balance below zero.
  long long sum = static_cast<long long>(dataKeeper_.Coin) + value;
  if (sum > DataKeeper::kMaxCoin) sum = DataKeeper::kMaxCoin;
  if (sum < INT_MIN) sum = INT_MIN;
  dataKeeper_.Coin = static_cast<int>(sum);
}

// Clears only the fields of the survival run. Coins, campaign stars, settings, the weapon slot and
// firstTimeHunterMode keep their values.
void GameData::ResetSaveDataHunterMode() {
  auto& d = dataKeeper_;
  d.playTime = 0;
  d.helth = 0;
  d.timeOfDay = 0;
  d.totalZombieKill = 0;
  d.totalZombieSpawn = 0;
  d.hostageSpawnIndex = {};
  d.isLoadData = false;
  d.difficultyHostageValue = 0;
  d.difficultyZombieValue = 0;
  d.difficultySpeedValue = 0;
  d.difficultyHelecopterValue = 0;
}

}  // namespace game
