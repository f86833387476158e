#include "game/save/SaveLoadSystem.h"

#include <vector>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/save/StoredKeys.h"

namespace game {
namespace {

engine::Ref<SaveLoadSystem> g_instance;
int g_firstSceneHook = 0;
bool g_firstSceneDone = false;

void InstallReset() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Engine::AddHook(engine::Engine::Phase::Reset, [] {
    g_instance.reset();
    if (g_firstSceneHook) engine::SceneManager::RemoveOnSceneLoaded(g_firstSceneHook);
    g_firstSceneHook = 0;
    g_firstSceneDone = false;
  });
}

}  // namespace

SaveLoadSystem* SaveLoadSystem::Instance() {
  InstallReset();
  if (!g_instance) {
    engine::Object* o = engine::Object::Create("SaveLoadSystem");
    g_instance = o->AddComponent<SaveLoadSystem>();
  }
  return g_instance.get();
}

void SaveLoadSystem::CreateInstance() {
  SaveLoadSystem* s = Instance();
  if (s->initialized_) return;
  s->Initialize();
}

void SaveLoadSystem::CreateInstanceAfterFirstScene() {
  InstallReset();
  if (g_firstSceneDone || g_firstSceneHook) return;
  g_firstSceneHook = engine::SceneManager::OnSceneLoaded([](engine::Scene&) {
    engine::SceneManager::RemoveOnSceneLoaded(g_firstSceneHook);
    g_firstSceneHook = 0;
    g_firstSceneDone = true;
    CreateInstance();
  });
}

void SaveLoadSystem::Awake() {
  InstallReset();
  // A second service (say, one placed in a scene) gives way to the first.
  if (g_instance && g_instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  g_instance = this;
}

void SaveLoadSystem::Initialize() {
  initialized_ = true;
  engine::Object::DontDestroyOnLoad(gameObject());
  if (auto holder = GameData::Load()) {
    Data = holder;
  } else {
    engine::Log::Warning("SaveLoadSystem: using an in-memory GameData holder");
    if (!Data) Data = std::make_shared<GameData>();
  }
  LoadData();
}

void SaveLoadSystem::LoadData() {
  engine::SettingsValue stored;
  int failures = engine::Settings::ReadFailures();
  bool has = engine::Settings::GetValue(GAME_DATA_KEY, stored);
  // A read the disk refused is tried once more before the record counts as unreadable.
  if (!has && engine::Settings::ReadFailures() != failures) {
    failures = engine::Settings::ReadFailures();
    has = engine::Settings::GetValue(GAME_DATA_KEY, stored);
  }
  std::string text;
  saveBlocked_ = false;
  if (!has && engine::Settings::ReadFailures() != failures) {
    // The record may well be there: a fresh one saved now would overwrite it.
    Data->SetDataKeeper(game::DataKeeper{});
    saveBlocked_ = true;
    engine::Log::Error(std::string("Load Data: the saved record under \"") + GAME_DATA_KEY +
                       "\" could not be read from the store; playing on a fresh record that is "
                       "not saved this run, so the stored one stays as it is");
  } else if (!has || (stored.kind == engine::SettingsValue::Kind::Text && stored.bytes.empty())) {
    Data->SetDataKeeper(game::DataKeeper{});
  } else if (stored.kind != engine::SettingsValue::Kind::Text) {
    // Not something the game writes; it is kept, never overwritten unseen.
    Data->SetDataKeeper(game::DataKeeper{});
    std::string kept = KeepAside(stored);
    engine::Log::Error(std::string("Load Data: the saved record under \"") + GAME_DATA_KEY +
                       "\" is unreadable (stored as " + stored.Describe() +
                       ", not as text); kept it under \"" + kept + "\" and started a fresh record");
  } else {
    text = stored.bytes;
    game::DataKeeper record;
    std::string error;
    std::vector<std::string> repairs;
    if (ParseDataKeeper(text, record, error, &repairs)) {
      Data->SetDataKeeper(std::move(record));
      for (const std::string& r : repairs) engine::Log::Warning("Load Data: repaired " + r);
    } else {
      Data->SetDataKeeper(game::DataKeeper{});
      std::string kept = KeepAside(stored);
      engine::Log::Error(std::string("Load Data: the saved record under \"") + GAME_DATA_KEY +
                         "\" is unreadable (" + error + "); kept it under \"" + kept +
                         "\" and started a fresh record");
    }
  }
  loaded_ = true;
  engine::Log::Debug("Load Data: \n" + text);
  RepairStoredProgress();
}

std::string SaveLoadSystem::CorruptKey(int slot) {
  return slot == 1 ? std::string(CORRUPT_KEY)
                   : std::string(CORRUPT_KEY) + "." + std::to_string(slot);
}

std::string SaveLoadSystem::KeepAside(const engine::SettingsValue& value) {
  using engine::Settings;
  // The same bad record seen again (a run that ended before its first save) is kept once.
  int free = 0;
  for (int slot = 1; slot <= kCorruptKept; ++slot) {
    engine::SettingsValue v;
    if (!Settings::GetValue(CorruptKey(slot), v)) {
      if (!free) free = slot;
    } else if (v == value) {
      return CorruptKey(slot);
    }
  }
  if (free) {
    Settings::SetValue(CorruptKey(free), value);
    return CorruptKey(free);
  }
  // All taken: the oldest goes, the others move down, the newest is last.
  for (int slot = 1; slot < kCorruptKept; ++slot) {
    engine::SettingsValue next;
    if (Settings::GetValue(CorruptKey(slot + 1), next)) Settings::SetValue(CorruptKey(slot), next);
  }
  Settings::SetValue(CorruptKey(kCorruptKept), value);
  return CorruptKey(kCorruptKept);
}

void SaveLoadSystem::SaveData() {
  // Saving the placeholder record would overwrite the player's stored progress.
  if (!loaded_) {
    engine::Log::Warning("Save Data skipped: the saved record has not been loaded yet");
    return;
  }
  if (saveBlocked_) {
    if (!blockedReported_)
      engine::Log::Warning("Save Data skipped: the stored record could not be read this run");
    blockedReported_ = true;
    return;
  }
  engine::Settings::SetString(GAME_DATA_KEY, SerializeDataKeeper(Data->DataKeeper()));
  engine::Log::Debug("Save Data");
}

void SaveLoadSystem::ResetData() { Data->SetDataKeeper(game::DataKeeper{}); }

std::string SaveLoadSystem::KeepRecordAside() {
  engine::SettingsValue stored;
  if (!engine::Settings::GetValue(GAME_DATA_KEY, stored)) stored = engine::SettingsValue::Text("");
  return KeepAside(stored);
}

void SaveLoadSystem::OnApplicationFocus(bool focus) {
  if (focus) return;
  SaveData();
  // Leaving the app hides the store's disk sync.
  engine::Settings::Checkpoint();
}

void SaveLoadSystem::OnApplicationQuit() {
  // Closing the desktop window need not take focus first: coins won since the last save
  // would be lost.
  SaveData();
  engine::Settings::Checkpoint();
}

}  // namespace game
