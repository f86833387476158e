#pragma once
// The holder of the live record, a resource named "GameData" (assets/GameData.json).
#include <memory>
#include <vector>

#include "game/save/DataKeeper.h"

namespace game {

class GameData {
 public:
  static constexpr int kCampaignLevels = 30;

  // Loads the holder resource "GameData"; null (logged) if it is missing or unreadable.
  static std::shared_ptr<GameData> Load();
  // Reads a holder file's text: {"DataKeeper": {record}}; false with a reason if malformed.
  static bool FromText(const std::string& text, GameData& out, std::string& error);

  game::DataKeeper& DataKeeper() { return dataKeeper_; }
  void SetDataKeeper(game::DataKeeper value) { dataKeeper_ = std::move(value); }

  std::vector<LevelData>& GetLevelData() { return dataKeeper_.levelData; }
  void AddLevelData() { dataKeeper_.levelData.emplace_back(); }
  // Appends fresh entries until the list holds count levels; never shrinks it.
  void GrowLevelData(int count = kCampaignLevels);
  // Out-of-range indices are logged and ignored.
  void SetLevelData(int levelIndex, int starIndex, bool value);

  int GetCoin() const { return dataKeeper_.Coin; }
  void SetCoin(int value) { dataKeeper_.Coin = value; }
  // Signed amount; no lower bound (callers check the balance), at most DataKeeper::kMaxCoin.
  void AddCoin(int value);

  bool GetShopTutorial() const { return dataKeeper_.isShopTutorial; }
  void SetShopTutorial(bool value) { dataKeeper_.isShopTutorial = value; }
  bool GetMusic() const { return dataKeeper_.isMusicOn; }
  void SetMusic(bool value) { dataKeeper_.isMusicOn = value; }
  bool GetSoundEffect() const { return dataKeeper_.isSFXOn; }
  void SetSoundEffect(bool value) { dataKeeper_.isSFXOn = value; }
  int GetLevelCurrentWeponIndex() const { return dataKeeper_.levelCurrentWeponIndex; }
  void SetLevelCurrentWeponIndex(int value) { dataKeeper_.levelCurrentWeponIndex = value; }
  bool GetFirstTimeHunterMode() const { return dataKeeper_.firstTimeHunterMode; }
  void SetFirstTimeHunterMode(bool value) { dataKeeper_.firstTimeHunterMode = value; }
  bool GetIsLoadData() const { return dataKeeper_.isLoadData; }
  void SetIsLoadData(bool value) { dataKeeper_.isLoadData = value; }
  int GetTotalZombieKill() const { return dataKeeper_.totalZombieKill; }
  void SetTotalZombieKill(int value) { dataKeeper_.totalZombieKill = value; }
  int GetTotalZombieSpawn() const { return dataKeeper_.totalZombieSpawn; }
  void SetTotalZombieSpawn(int value) { dataKeeper_.totalZombieSpawn = value; }
  float GetHealth() const { return dataKeeper_.helth; }
  void SetHealth(float value) { dataKeeper_.helth = value; }
  float GetDayTime() const { return dataKeeper_.timeOfDay; }
  void SetDayTime(float value) { dataKeeper_.timeOfDay = value; }
  float GetPlayTime() const { return dataKeeper_.playTime; }
  void SetPlayTime(float value) { dataKeeper_.playTime = value; }
  // The record's own list: changes through the reference reach the record.
  std::vector<int>& GetHostageSpawnIndex() { return dataKeeper_.hostageSpawnIndex; }
  void SetHostageSpawnIndex(std::vector<int> list) {
    dataKeeper_.hostageSpawnIndex = std::move(list);
  }
  int GetDifficultyHostageValue() const { return dataKeeper_.difficultyHostageValue; }
  void SetDifficultyHostageValue(int value) { dataKeeper_.difficultyHostageValue = value; }
  int GetDifficultyZombieValue() const { return dataKeeper_.difficultyZombieValue; }
  void SetDifficultyZomvbieValue(int value) { dataKeeper_.difficultyZombieValue = value; }
  float GetDifficultySpeedValue() const { return dataKeeper_.difficultySpeedValue; }
  void SetDifficultySpeedValue(float value) { dataKeeper_.difficultySpeedValue = value; }
  float GetDifficultyHelecopterValue() const { return dataKeeper_.difficultyHelecopterValue; }
  void SetDifficultyHelecopterValue(float value) { dataKeeper_.difficultyHelecopterValue = value; }

  // Ends the suspended survival game; nothing is saved.
  void ResetSaveDataHunterMode();

 private:
  game::DataKeeper dataKeeper_;
};

}  // namespace game
