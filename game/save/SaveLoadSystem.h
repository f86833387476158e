#pragma once
// The process-wide save service: owns the live record's holder for the whole run and writes it
// as JSON under the settings key "GameData" at the save moments.
#include <memory>
#include <string>

#include "engine/content/Settings.h"
#include "engine/core/Component.h"
#include "game/save/GameData.h"

namespace game {

class SaveLoadSystem : public engine::Component {
 public:
  static constexpr const char* GAME_DATA_KEY = "GameData";
  // Where unreadable stored records are kept, so nothing the player had is destroyed: the
  // first under this key, later ones under "GameData.corrupt.2" and on, the newest last.
  static constexpr const char* CORRUPT_KEY = "GameData.corrupt";
  static constexpr int kCorruptKept = 8;
  // The key of slot 1..kCorruptKept.
  static std::string CorruptKey(int slot);

  // The one instance; created on an object "SaveLoadSystem" if none exists (not loaded).
  static SaveLoadSystem* Instance();
  // Takes Instance and initialises it; the record is loaded once per run.
  static void CreateInstance();
  // Runs CreateInstance once, right after the next scene has loaded (the app's first scene).
  static void CreateInstanceAfterFirstScene();

  // Survives scene changes, loads the holder resource, then LoadData.
  void Initialize();
  // Reads the record; an unreadable one (bad text, wrong type) is kept aside and a fresh record
  // used; stored values outside their range are repaired.
  void LoadData();
  // Writes the whole record (refused, with a log line, before the record was loaded).
  void SaveData();
  // A fresh record in memory; saved with the next SaveData.
  void ResetData();
  // Keeps the stored record where an unreadable one goes, in the next corrupt slot (for a
  // record that reads but holds what cannot be played); returns that key.
  std::string KeepRecordAside();
  bool IsLoaded() const { return loaded_; }

  // The holder of the live record; a fresh one until Initialize loads the stored record.
  std::shared_ptr<GameData> Data = std::make_shared<GameData>();

  void Awake() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

 private:
  // Keeps a bad stored record in the first free corrupt slot; returns its key.
  std::string KeepAside(const engine::SettingsValue& value);

  bool initialized_ = false;
  bool loaded_ = false;
  bool saveBlocked_ = false;  // the store failed under the load: never save over it
  bool blockedReported_ = false;
};

}  // namespace game
