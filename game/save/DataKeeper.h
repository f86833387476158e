#pragma once
// The saved record of progress and its JSON form under the settings key "GameData".
#include <string>
#include <vector>

namespace game {

// Stars of one campaign level: entry s is true once star s+1 was earned.
struct LevelData {
  static constexpr int kStars = 3;
  std::vector<bool> levelStarts = std::vector<bool>(kStars, false);
  bool operator==(const LevelData&) const = default;
};

// Fields in this order are the keys of the stored JSON, in this order.
struct DataKeeper {
  // The most coins a balance holds: well inside an int, so sums, doublings and the counting
  // on screen never overflow.
  static constexpr int kMaxCoin = 999999999;

  std::vector<LevelData> levelData;
  bool isShopTutorial = false;
  bool isMusicOn = true;
  bool isSFXOn = true;
  int levelCurrentWeponIndex = 0;  // weapon slot 0..3
  int selectedLanguage = 0;        // Language as its integer: Farsi 0, English 1
  int Coin = 50;
  bool firstTimeHunterMode = true;
  bool isLoadData = false;
  int totalZombieKill = 0;
  int totalZombieSpawn = 0;
  float helth = 0;
  float timeOfDay = 0;
  std::vector<int> hostageSpawnIndex;
  float playTime = 0;
  int difficultyHostageValue = 0;
  int difficultyZombieValue = 0;
  float difficultySpeedValue = 0;
  float difficultyHelecopterValue = 0;

  // A record with equal fields (the lists are copied: C++ values, no aliasing).
  DataKeeper Clone() const { return *this; }
  bool operator==(const DataKeeper&) const = default;
};

// Compact JSON, keys in declaration order, lists as arrays even when empty.
std::string SerializeDataKeeper(const DataKeeper& record);

// Reads stored text. Unknown keys are ignored, missing (or null) keys keep the fresh defaults.
// Returns false, with a reason in error, when the text is not JSON or has the wrong shape (a
// value of the wrong type, a number outside its type's range); out is then left untouched.
// Values of the right type outside their domain are repaired and described in repairs.
bool ParseDataKeeper(const std::string& text, DataKeeper& out, std::string& error,
                     std::vector<std::string>* repairs = nullptr);

}  // namespace game
