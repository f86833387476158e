#include "game/save/SaveLoadSystem.h"

#include <vector>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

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
  std::string text;
  if (engine::Settings::HasKey(GAME_DATA_KEY)) text = engine::Settings::GetString(GAME_DATA_KEY);
  if (text.empty()) {
    Data->SetDataKeeper(game::DataKeeper{});
  } else {
    game::DataKeeper record;
    std::string error;
    std::vector<std::string> repairs;
    if (ParseDataKeeper(text, record, error, &repairs)) {
      Data->SetDataKeeper(std::move(record));
      for (const std::string& r : repairs) engine::Log::Warning("Load Data: repaired " + r);
    } else {
      Data->SetDataKeeper(game::DataKeeper{});
      engine::Settings::SetString(CORRUPT_KEY, text);
      engine::Log::Error(std::string("Load Data: the saved record under \"") + GAME_DATA_KEY +
                         "\" is unreadable (" + error + "); kept it under \"" + CORRUPT_KEY +
                         "\" and started a fresh record");
    }
  }
  loaded_ = true;
  engine::Log::Debug("Load Data: \n" + text);
}

void SaveLoadSystem::SaveData() {
  // Saving the placeholder record would overwrite the player's stored progress.
  if (!loaded_) {
    engine::Log::Warning("Save Data skipped: the saved record has not been loaded yet");
    return;
  }
  engine::Settings::SetString(GAME_DATA_KEY, SerializeDataKeeper(Data->DataKeeper()));
  engine::Log::Debug("Save Data");
}

void SaveLoadSystem::ResetData() { Data->SetDataKeeper(game::DataKeeper{}); }

std::string SaveLoadSystem::KeepRecordAside() {
  engine::Settings::SetString(CORRUPT_KEY, engine::Settings::GetString(GAME_DATA_KEY));
  return CORRUPT_KEY;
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
