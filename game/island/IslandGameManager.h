#pragma once
// The island mode's controller and hub: one game of the boat tour. Holds the run's numbers
// (island and wave, ammunition, kills, health, how much stronger the enemies have become),
// spawns and sets going each wave's enemies, lays out the pickups of the island being passed,
// lands the player and takes them back aboard, takes the enemies' hits and runs game over and
// the one revive. Nothing of a run is saved: a restart reloads the scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/UiImage.h"
#include "game/enemies/EnemyBase.h"
#include "game/hub/ModeHub.h"
#include "game/island/BoatEvent.h"
#include "game/island/IslandWave.h"

namespace game {

enum class IslandPlayerState : int { playerInBoat = 0, playerInIsland = 1 };

// One kind of island enemy and how likely it is to be chosen.
struct IslandEnemyModel {
  engine::Prefab enemyPrefab;  // its root carries an IslandEnemyController
  EnemyBase::ENEMY_TYPE enemyType = EnemyBase::ENEMY_TYPE::None;
  float maxHP = 100;
  float moveSpeed = 5;
  float chance = 0;  // selection threshold (see GetEnemyIndex)

  void Fields(engine::FieldVisitor& v) {
    v("enemyPrefab", enemyPrefab);
    v("enemyType", enemyType);
    v("maxHP", maxHP);
    v("moveSpeed", moveSpeed);
    v("chance", chance);
  }
};

// One island of the tour.
struct IslandData {
  std::vector<engine::Ref<IslandWave>> enemyWaves;               // in the order the boat meets them
  std::vector<engine::Ref<engine::Transform>> IslandAmmoPoint;   // free places for ammo boxes
  std::vector<engine::Ref<engine::Transform>> IslandHeathPoint;  // free places for health packs
  std::vector<engine::Ref<BoatEvent>> boatEvents;                // its stops on the boat path

  void Fields(engine::FieldVisitor& v) {
    v("enemyWaves", enemyWaves);
    v("IslandAmmoPoint", IslandAmmoPoint);
    v("IslandHeathPoint", IslandHeathPoint);
    v("boatEvents", boatEvents);
  }
};

class IslandGameManager : public hub::ModeHub {
 public:
  static constexpr int kIslands = 3;  // only the first three islands take part
  static engine::Ref<IslandGameManager> Instance;

  // Set in the scene.
  engine::Prefab healthPackPrefab;
  engine::Prefab ammoBoxPrefab;
  engine::Ref<engine::LineRenderer> linePlayerToBoat;  // from the player ashore to the boat
  std::vector<IslandEnemyModel> enemyModelList;        // at least three kinds
  std::vector<IslandData> islandData;                  // islands 0 to 2
  engine::Ref<engine::Transform> healthPackParrent;
  engine::Ref<engine::Transform> ammoBoxParrent;
  engine::Asset<engine::Material> waterMaterial;  // the sea, its texture scrolled
  engine::Ref<engine::Object> playerBoat;         // the figure in the boat
  engine::Ref<engine::ui::UiImage> playerBoatHealthFill;
  engine::Ref<engine::Object> playerIsland;  // the figure on foot
  engine::Ref<engine::ui::UiImage> playerIslandHealthFill;

  // Run state, with the values a new scene starts with.
  IslandPlayerState currentPlayerState = IslandPlayerState::playerInBoat;
  int currentWave = 0;
  int currentIslandIndex = 0;
  int ammoCount = 200;
  int totalEnemyKill = 0;
  int getAmmoCount = 200;  // what one ammunition box gives
  bool isTimeToMoveCount = true;
  bool isReviving = false;  // the run has been revived once
  bool isSpeedUp = true;    // the next press of the speed button selects the fast speed
  float playerHp = 200;
  float timeToMoveBoat = 0;
  float enemyHpUp = 0;  // added to every spawned enemy's health
  engine::Ref<engine::Object> currentPlayerObject;
  engine::Ref<engine::Transform> deployPoint;  // set by the boat's stops
  float playerMaxHp = 0;
  float waterOffset = 0;

  void Awake() override;
  void OnDestroy() override;
  // Refuses a scene that breaks the island data's rules (and goes back to the menu); otherwise
  // starts the run: wave 0 of island 0 after its delay, its pickups, the music.
  void Start() override;
  // Departure countdown, sky, the line ashore, the sea.
  void Update() override;

  void UpdateAmmoCount(int changeValue);
  void UpadteTotalEnemyKill();
  void PlayerDamage(float damage);
  // Full health, both bars full.
  void GetHealthPack();
  // The first free patrol point of an enemy's own wave other than currentP (the claim moves to
  // it); null when there is none.
  engine::Transform* GetNewEnemyPoint(engine::Transform* currentP, int islandIndex, int islandWave);
  // Spawns `count` enemies at the current wave's first spawn points and sets the wave going.
  void RestartWave(float count);
  void SetNextIsland();
  void DeployPlayer();
  void BackToBoat();
  void GameOver();
  // After a video watched for a revive: full health, play goes on.
  void RevivePlayer();
  // Waits the current wave's delay, then spawns and sets it going.
  engine::Routine GenWaveDelay();
  void ActiveNextWave();
  // True when an interface element lies under the current pointer position.
  bool IsPointerOverUIObject() const;
  void SpawnAmmoBox(int count);
  void SpawnHealthPack(int count);
  // One enemy at each spawn point of the current wave (none while it holds more than 7).
  void GenEnemies();
  // Every listed enemy of the current wave re-initialised and sent to a patrol point.
  void ActiveEnemies();
  // The kind of the next enemy, by the kinds' chances.
  int GetEnemyIndex();
  // Once per completed tour: events armed again, enemies stronger, boxes bigger.
  void SetDifficulty();
  // "{minutes}:{seconds:00}".
  static std::string ChangeFloatToTimeString(float timeCounter);

  // The island and wave being fought, or null when the indices point at none.
  IslandData* CurrentIsland();
  IslandWave* CurrentWave();
  IslandWave* WaveAt(int islandIndex, int waveIndex);
  // Tours begun (1 during the first), islands left behind, game overs so far.
  int tour() const { return tour_; }
  int islandsPassed() const { return islandsPassed_; }
  int deaths() const { return deaths_; }
  bool isGameOver() const { return gameOver_; }
  // The scene broke the island rules and was not started.
  bool refused() const { return refused_; }
  // Game seconds since the run started.
  double seconds() const { return seconds_; }

  // The hub: the fight goes on until game over; a blast on the player is felt in full; enemies
  // aim at the current player object; hits go to PlayerDamage; the revive is RevivePlayer; the
  // island has no coin screen; enemy bars face the live camera; its enemies are the island
  // behaviours and fire IslandEnemyBullet.
  Phase CurrentPhase() const override;
  Exposure PlayerExposure() const override;
  engine::Transform* PlayerTarget() const override;
  void PlayerHit(float damage) override { PlayerDamage(damage); }
  void EnemyKilled(engine::Object& /*enemy*/, bool /*boss*/) override {}
  void Revive() override { RevivePlayer(); }
  bool CoinReward(int /*coins*/, engine::Component& /*host*/) override { return false; }
  // Island shells do not shake the view.
  void CamShake() override {}
  void BlastSound() override;
  std::optional<float> EnemyBarYaw() const override;
  engine::Component* EnemyBehaviour(engine::Component* /*campaign*/,
                                    engine::Component* island) const override {
    return island;
  }
  bool LaunchEnemyProjectile(engine::Object& projectile, engine::Vec3 from,
                             engine::Vec3 to) override;

  // The "island" section of the run report (idempotent).
  static void InstallReport();

  void Fields(engine::FieldVisitor& v) override;

 private:
  // One enemy of the kind GetEnemyIndex picks at point, listed in wave w.
  void SpawnAt(IslandWave& w, engine::Transform& point);
  void SpawnPickups(int count, bool ammo);
  void SetHealthBars(float fill);
  void ShowLine(bool show);
  bool refused_ = false;
  bool gameOver_ = false;
  int tour_ = 1;
  int islandsPassed_ = 0;
  int deaths_ = 0;
  double seconds_ = 0;
};

}  // namespace game
