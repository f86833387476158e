#pragma once
// The campaign level controller (partial: the level start's save, level choice and building,
// the state, and the win's progress update; HUD, camera, timer, damage and ads come later).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace game {

class GameCamera;
class GameLevelData;
class Player;

class GameManager : public engine::Component {
 public:
  enum class GAME_STATE : int {
    READY = 0,
    SUPPLY = 1,
    PLAYER_MOVING = 2,
    COVER = 3,
    SHOOTING = 4,
    WIN = 5,
    DEAD = 6,
  };

  // The running level's controller.
  static engine::Ref<GameManager> Instance;

  GAME_STATE currentGameState = GAME_STATE::READY;
  engine::Ref<Player> player;
  engine::Ref<GameCamera> camScript;  // the level camera
  int totalLevel = 30;
  engine::Ref<GameLevelData> levelData;
  engine::Ref<engine::Transform> enemyRoot;
  int currentLevel = 0;
  int totalStarGet = 3;
  bool isTimeCount = false;

  void Awake() override;
  // Level start: grows the star list to 30, saves, builds and initialises the level.
  void Start() override;

  // The level to play from "CurrentLevel" and "LastLevel".
  int GetCurrentLevel();
  // Builds "levels/Level<n>"; a missing or invalid template is logged and leaves levelData empty.
  void LoadLevel(int levelNumber);
  void GameWin();
  // True when a UI element lies under the current pointer position.
  bool IsPointerOverUIObject();

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ShowWin();
};

}  // namespace game
