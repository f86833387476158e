#pragma once
// The campaign level controller, the campaign's mode hub: chooses and builds the level, runs its
// state machine, counts down the timer and the three time stars, holds the player's hit points
// behind the hat and the shield, and decides the win and the loss (advancing the saved progress
// on a win).
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "game/campaign/CharacterData.h"
#include "game/hub/ModeHub.h"

namespace game {

class CameraBehaviour;
class GameCamera;
class GameLevelData;
class OpenScene;
class Player;
class SupplyManager;
class UIManager;
class GameMenu;

class GameManager : public hub::ModeHub {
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
  static const char* StateName(GAME_STATE s);

  // The running level's controller.
  static engine::Ref<GameManager> Instance;

  GAME_STATE currentGameState = GAME_STATE::READY;
  engine::Ref<CameraBehaviour> cameraBehavior;
  engine::Ref<Player> player;
  std::vector<CharacterData> character;
  engine::Ref<GameCamera> camScript;  // the level camera
  engine::Ref<OpenScene> openScene;
  int totalLevel = 30;
  engine::Ref<GameLevelData> levelData;
  engine::Ref<UIManager> uiManager;
  engine::Ref<SupplyManager> supplyManager;
  engine::Ref<engine::Object> winEffect;
  std::vector<engine::Asset<engine::ui::Sprite>> gunIconList;
  engine::Ref<engine::Transform> camRoot;  // moved by the camera shake
  engine::Ref<engine::Transform> enemyRoot;
  float playerHPMax = 0;
  float currentPlayerHP = 0;
  float currentHat = 0;
  float currentShield = 0;
  float timeCounter = 0;
  int currentLevel = 0;
  int totalStar = 0;
  int totalStarGet = 3;
  std::vector<engine::Asset<engine::Material>> materialSky;
  bool isReviving = false;
  bool isTimeCount = false;
  int videoRewardNumber = 10;
  float starTimeValue = 0;
  float currentStarValue = 0;
  bool isScale = false;
  int starIndex = 2;

  void Awake() override;
  void OnDestroy() override;
  // Level start: grows the star list to 30, saves, builds and initialises the level.
  void Start() override;
  void Update() override;

  void TapToPlay();
  // The level to play from "CurrentLevel" and "LastLevel".
  int GetCurrentLevel();
  // Builds "levels/Level<n>". A missing or refused template is logged; another number falls back
  // to level 1, and without a playable level 1 levelData stays empty.
  void LoadLevel(int levelNumber);
  // Replaces the level by another one without reloading the scene.
  void LoadSelectedLevel(int levelNumber);
  void SetPlayer(int index);
  void InitCamera();
  void UpdateEnemiesStatus();
  // Damage already scaled by the player's posture.
  void AddDamageToPlayer(float damage);
  void ResetSupply();
  void UpdatePlayerHP();
  void UpdateHat();
  void UpdateShield();
  void GameWin();
  void GameOver();
  void ContinuesBtn();
  // The revive after a watched video.
  void ContinuesToPlay();
  void X2Reward(int currentReward);
  void NextLevel();
  void CamShake() override;
  void BlastSound() override;
  engine::RoutineHandle CamShakeIE(float duration, float magnitude);
  // True when a UI element lies under the current pointer position.
  bool IsPointerOverUIObject();
  // "{minutes}:{seconds:00}", held to 0:00..99:59.
  static constexpr float kMaxShownSeconds = 99 * 60 + 59;
  static std::string ChangeFloatToTimeString(float timeCounter);
  void SetStarValue(float time);

  // The HUD, if the scene has one.
  GameMenu* Menu() const;
  // PLAYER_CAR or PLAYER_TRAIN.
  bool IsVehicleLevel() const;
  // The number of the level actually built (the fallback may differ from the one asked for).
  int LoadedLevel() const { return loadedLevel_; }

  // The hub: WIN is won, DEAD lost, every other state the fight going on; a blast reaches the
  // player in full while SHOOTING and a fifth of it in COVER; enemies aim at the player; the
  // revive is ContinuesToPlay; coins go through the win screen; a boss's death wins the level
  // and clears its wave; enemy bars face the level camera's turn; enemies are the campaign's
  // behaviours and fire ProjectileEnemy.
  Phase CurrentPhase() const override;
  Exposure PlayerExposure() const override;
  engine::Transform* PlayerTarget() const override;
  void PlayerHit(float damage) override { AddDamageToPlayer(damage); }
  void EnemyKilled(engine::Object& enemy, bool boss) override;
  void Revive() override;
  bool CoinReward(int coins, engine::Component& host) override;
  std::optional<float> EnemyBarYaw() const override;
  Board LeaderboardBoard() const override { return Board::campaign; }
  engine::Component* EnemyBehaviour(engine::Component* campaign,
                                    engine::Component* /*island*/) const override {
    return campaign;
  }
  bool LaunchEnemyProjectile(engine::Object& projectile, engine::Vec3 from,
                             engine::Vec3 to) override;

  // The "LevelMode" section of the run report (idempotent).
  static void InstallReport();

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ShowWin();
  engine::Routine ShowGameOver();
  engine::Routine CamShakeRoutine(float duration, float magnitude);
  void OnFootInput();
  void VehicleInput();
  // Timer text and star values from the level's time.
  void ApplyLevelTime();
  // Hit points, hat and shield from the level.
  void ApplyLevelHP();
  // Segment panels and the vehicle levels' hidden weapon buttons.
  void ApplyLevelHud();
  // A broken layer: the protection bar and that layer's icon go.
  void HideProtection(bool hat);
  engine::Ref<engine::Object> levelObject_;
  int loadedLevel_ = 0;
};

// A state by its name ("COVER"), for logs and test messages.
std::ostream& operator<<(std::ostream& os, GameManager::GAME_STATE s);

}  // namespace game
