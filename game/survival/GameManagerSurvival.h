#pragma once
// The survival mode's controller and hub: starts a new run or restores the saved one, spawns the
// hostages and the zombies, takes the difficulty steps, saves the run after every kill, ends and
// revives it, and runs the mode's two camera views (a new hostage, the arriving helicopter).
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/hub/ModeHub.h"
#include "game/save/DataKeeper.h"

namespace game {

class DayAndNightCycle;
class GameData;

class GameManagerSurvival : public hub::ModeHub {
 public:
  static inline engine::Ref<GameManagerSurvival> Instance;

  // The scene's places, templates and cameras.
  std::vector<engine::Ref<engine::Transform>> hostageSpawnPoint;  // free places; shrinks
  std::vector<engine::Ref<engine::Transform>> hostagePoint;       // hostages present, in order
  engine::Ref<engine::Transform> zombieParent;
  engine::Prefab hostagePrefab;
  std::vector<engine::Prefab> zombiePrefab;
  engine::Ref<engine::Object> hostageCamera;
  engine::Ref<engine::Object> lookAtCamera;
  engine::Ref<engine::Object> snipeCamera;
  engine::Ref<engine::Object> snipe;
  std::vector<engine::Ref<engine::Transform>> zombieSpawnPoint;
  engine::Ref<DayAndNightCycle> dayAndNight;

  // The run.
  float currentHit = 0;  // damage taken by the hostages
  float totalHit = 0;    // the health pool
  float totalHitIncreaceValue = 10;
  int totalKill = 0;
  float currentTime = 0;  // seconds of play
  float timeScaleValue = 1;
  int difficultyHostage = 10;
  int difficultyZombie = 5;
  float difficultySpeed = 0;
  float difficultyHelecopter = 2;
  bool isTimeCount = false;
  bool isReviving = false;
  int totalZombieSpawn = 0;
  std::vector<int> hostageIndex;

  // The rules' limits: four hostages, the last hostage step at 55 kills, the last extra zombie
  // at 140, which makes 2 + 10 zombies at most.
  static constexpr int kMaxHostages = 4;
  static constexpr int kLastHostageStep = 55;
  static constexpr int kLastZombieStep = 140;
  static constexpr int kMaxZombies = 12;
  static constexpr float kBite = 0.1f;

  void Awake() override;
  void OnDestroy() override;
  // Hides the banner and shows the guide, the start panel or the saved-run panel.
  void Start() override;
  void Update() override;

  void NewGame();
  void LoadData();
  // Copies the run into the record and writes it.
  void SaveData();
  void SetDifficulty();
  void SpawnHostage();
  void SpawnZombie();
  void GameOver();
  void RevivePlayer();
  void OnHostageItem(int index);
  void CameraLook(engine::Transform* target);
  static std::string ChangeFloatToTimeString(float timeCounter);

  // (totalHit - currentHit) / totalHit; 1 with no pool yet.
  float HealthFraction() const;
  // The run has ended and the game-over panel is up (until a revive).
  bool IsOver() const { return over_; }
  // A hostage view or the helicopter view is running.
  bool InCameraView() const;
  // Whether the record's suspended run was refused at this scene's start (logged once).
  bool refusedSavedRun() const { return refusedSavedRun_; }
  // The record as LoadData found it (null unless this scene continued a saved run).
  const DataKeeper* restored() const { return restored_ ? &restoredRecord_ : nullptr; }

  // Why a saved run cannot be played in a scene with `spawnPlaces` hostage places: empty when it
  // can. Checks the record's survival fields only.
  static std::string CheckSavedRun(const GameData& data, int spawnPlaces);

  // The hub: a run in play or lost; no one shoots at the sniper; the revive is RevivePlayer;
  // the survival leaderboard.
  Phase CurrentPhase() const override { return over_ ? Phase::lost : Phase::fighting; }
  Exposure PlayerExposure() const override { return Exposure::none; }
  engine::Transform* PlayerTarget() const override;
  void PlayerHit(float) override {}
  void EnemyKilled(engine::Object&, bool) override {}
  void Revive() override;
  bool CoinReward(int, engine::Component&) override { return false; }
  void CamShake() override {}
  std::optional<float> EnemyBarYaw() const override { return std::nullopt; }
  // The run's kills go to the survival board.
  Board LeaderboardBoard() const override { return Board::survival; }
  engine::Component* EnemyBehaviour(engine::Component*, engine::Component*) const override {
    return nullptr;
  }
  bool LaunchEnemyProjectile(engine::Object&, engine::Vec3, engine::Vec3) override { return false; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine HostageView(engine::Ref<engine::Transform> h);
  engine::Routine HelicopterView(engine::Ref<engine::Transform> target);
  // Places a hostage from the template at hostageSpawnPoint[idx] and takes the place.
  engine::Transform* PlaceHostage(int idx);
  engine::Object* CloneZombie(size_t variant, size_t place);
  void ShowTimer();

  bool over_ = false;
  bool refusedSavedRun_ = false;
  bool restored_ = false;
  DataKeeper restoredRecord_;
  int hostageViews_ = 0;
  bool helicopterView_ = false;
  std::string shownTime_;
};

}  // namespace game
