#pragma once
// Levels for the game's tests: one writer of level template documents from a description, and
// a test base that serves templates from a temporary assets directory (beside copies of the
// shipped folders the test needs), with a fresh save service and the log printed on failure.
// Each test folder keeps its compact descriptions and its own scene set-up on top of it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/campaign/GameLevelData.h"
#include "game/enemies/EnemyBase.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// One enemy of a wave: its template, kind, spawn point and hit points.
struct LevelEnemy {
  std::string prefab;
  game::EnemyBase::ENEMY_TYPE type = game::EnemyBase::ENEMY_TYPE::Soldier;
  engine::Vec3 spawn{0, 0, 0};
  float hp = 100;
};

struct LevelWave {
  std::vector<LevelEnemy> enemies;
  std::vector<engine::Vec3> points;  // patrol points
  float delay = 0;
  bool inCop = false;
};

// The level's helicopter: its template (none: a bare Copter component) and flight points.
struct LevelCopter {
  std::string prefab;
  float delayGen = 1;
  engine::Vec3 start{0, 0, 0}, stop{0, 0, 0}, leave{0, 0, 0};
};

// The player's vehicle in car and train levels: its template (none: a bare object).
struct LevelVehicle {
  std::string prefab;
  std::string name = "Car";
};

struct Level {
  game::GameLevelData::LevelType type = game::GameLevelData::LevelType::PLAYER_RUN;
  std::vector<std::vector<LevelWave>> segments;
  std::vector<std::vector<engine::Vec3>> paths;  // the player's path nodes, per segment
  std::optional<LevelCopter> copter;
  std::optional<LevelVehicle> vehicle;
  std::vector<engine::Vec3> barrels;  // prefabs/props/Barrel
  std::optional<int> levelID;
  float levelTime = 300;
  int reward = 10;
  float playerHP = 100;
};

// The template's document: the level's root (id 1); per segment its waves (each wave, then its
// spawn points "S<s>W<w>Gen<i>" and patrol points "S<s>W<w>Point<i>") and its path nodes
// "Path<s>Node<n>"; then the helicopter, the vehicle and the barrels.
nlohmann::json LevelDocument(const Level& level);

class LevelTest : public EngineTest {
 protected:
  // The shipped folders copied beside the test's templates; "" copies every one.
  explicit LevelTest(std::vector<std::string> shipped = {}) : shipped_(std::move(shipped)) {}
  void SetUp() override;
  void TearDown() override;
  // A clean world again (for tables of cases in one test), templates kept.
  void Restart();
  // Writes assets/<path>.json in the temporary directory.
  void WriteTemplate(const std::string& path, const nlohmann::json& doc);
  void WriteLevel(int number, const Level& level) {
    WriteTemplate("levels/Level" + std::to_string(number), LevelDocument(level));
  }
  // Instantiates a level template without a level controller.
  game::GameLevelData* BuildLevel(const Level& level);
  // Kills every living enemy of the running wave(s) through their own Dead().
  static void KillAll(game::GameLevelData& level);
  std::filesystem::path dir;

 private:
  std::vector<std::string> shipped_;
};

}  // namespace testing_support
