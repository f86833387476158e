#include "game/campaign/GameManager.h"

#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/LevelValidator.h"
#include "game/campaign/Player.h"
#include "game/save/SaveLoadSystem.h"

namespace game {

engine::Ref<GameManager> GameManager::Instance;

void GameManager::Awake() { Instance = this; }

void GameManager::Start() {
  SaveLoadSystem* save = SaveLoadSystem::Instance();
  save->Data->GrowLevelData(GameData::kCampaignLevels);
  engine::Time::timeScale = 1;
  save->SaveData();
  LoadLevel(GetCurrentLevel());
  if (levelData) levelData->Init();
  currentGameState = GAME_STATE::READY;
  currentLevel = GetCurrentLevel();
}

int GameManager::GetCurrentLevel() {
  int last = engine::Settings::GetInt("LastLevel");
  int cur = engine::Settings::GetInt("CurrentLevel");
  if (last == cur) {
    if (last == 0) return 1;
    if (last <= totalLevel) return last;
    engine::Settings::SetInt("CurrentLevel", 1);
    return 1;
  }
  if (cur > totalLevel) {
    engine::Settings::SetInt("CurrentLevel", 1);
    return last;
  }
  return cur;
}

void GameManager::LoadLevel(int levelNumber) {
  levelData.reset();
  std::string path = "levels/Level" + std::to_string(levelNumber);
  auto t = engine::LoadTemplate(path);
  engine::Object* o = t ? engine::Instantiate(t.get()) : nullptr;
  GameLevelData* level = o ? o->GetComponent<GameLevelData>() : nullptr;
  if (!level) {
    engine::Log::Error("GameManager: level template '" + path + "' could not be built" +
                       (o ? ": its root has no GameLevelData" : ""));
    if (o) engine::Object::Destroy(o);
    return;
  }
  auto errors = ValidateLevel(*level);
  if (!errors.empty()) {
    std::string all;
    for (const auto& e : errors) all += "\n  " + e;
    engine::Log::Error("GameManager: level template '" + path + "' is refused:" + all);
    engine::Object::Destroy(o);
    return;
  }
  levelData = level;
}

void GameManager::GameWin() {
  if (currentGameState == GAME_STATE::DEAD) return;
  isTimeCount = false;
  currentGameState = GAME_STATE::WIN;
  StartCoroutine(ShowWin());
}

engine::Routine GameManager::ShowWin() {
  co_await engine::WaitSeconds{2};
  if (currentLevel == engine::Settings::GetInt("LastLevel", 1))
    engine::Settings::SetInt("LastLevel", GetCurrentLevel() + 1);
  engine::Settings::SetInt("CurrentLevel", currentLevel + 1);
  engine::Log::Info("Set Data" + std::to_string(engine::Settings::GetInt("LastLevel")) + "/" +
                    std::to_string(engine::Settings::GetInt("CurrentLevel")));
}

bool GameManager::IsPointerOverUIObject() {
  return !engine::ui::EventSystem::RaycastAll(engine::Input::mousePosition()).empty();
}

void GameManager::Fields(engine::FieldVisitor& v) {
  v("currentGameState", currentGameState);
  v("player", player);
  v("camScript", camScript);
  v("totalLevel", totalLevel);
  v("enemyRoot", enemyRoot);
}

}  // namespace game
