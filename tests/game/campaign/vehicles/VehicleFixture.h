#pragma once
// Levels with vehicles for the scenario tests: a copy of the shipped assets in a temporary
// directory (so a test can add its own level), a level document built from a compact
// description, and a "LevelMode"-like set-up around it: the level controller, the enemy root,
// the player and a camera.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/enemies/EnemyBase.h"
#include "tests/support/LevelFixture.h"

namespace vehicles_test {

using Type = game::EnemyBase::ENEMY_TYPE;
using LevelType = game::GameLevelData::LevelType;
using GState = game::GameManager::GAME_STATE;

// A soldier on foot written by the fixture: behaviour, hit points and one hit collider.
inline constexpr const char* kSoldier = "prefabs/TestSoldier";
inline constexpr const char* kArmedCar = "prefabs/vehicles/ArmedCar";

struct EnemySpec {
  std::string prefab = kSoldier;
  Type type = Type::Soldier;
  engine::Vec3 spawn{0, 0, 20};
};

struct WaveSpec {
  std::vector<EnemySpec> enemies;
  std::vector<engine::Vec3> points = {};  // patrol points
  bool inCop = false;
  float delay = 0;
};

struct CopterSpec {
  bool present = false;
  float delayGen = 2;
  engine::Vec3 start{-40, 20, 30}, stop{0, 15, 30}, leave{40, 25, 30};
};

struct LevelSpec {
  LevelType type = LevelType::PLAYER_RUN;
  std::vector<std::vector<WaveSpec>> segments;
  CopterSpec copter;
  std::string vehicle;  // the player's vehicle template in car and train levels
  std::vector<engine::Vec3> barrels;
  float levelTime = 300;
};

// The description as a level; node k of the player's path is at (10 k, 0, 0).
testing_support::Level Expand(const LevelSpec& spec);

class VehicleTest : public testing_support::LevelTest {
 protected:
  using State = game::GameManager::GAME_STATE;

  // Beside a copy of all the shipped content.
  VehicleTest() : testing_support::LevelTest({""}) {}
  void SetUp() override;
  // Writes the level as levels/Level1 and sets up the scene; the level is built at the first
  // frame, which has run on return. The player stands at playerAt (a box collider on layer 8,
  // tag "Player"); the camera at the origin looks along +Z.
  void StartLevel(const LevelSpec& spec, engine::Vec3 playerAt = {0, 0, 0});

  game::GameManager& gm() { return *game::GameManager::Instance; }
  game::GameLevelData& level() { return *gm().levelData; }
  engine::Object* FindInLevel(const std::string& name);
  // Seconds from now until pred holds, checked after each frame; -1 if not within limit.
  template <class P>
  float TimeUntil(P pred, float limit) {
    for (int f = 1; f <= static_cast<int>(limit * 60) + 1; ++f) {
      RunFrames(1);
      if (pred()) return static_cast<float>(f) / 60.0f;
    }
    return -1;
  }

  std::filesystem::path dir;
  game::Player* player = nullptr;
  game::GameCamera* camera = nullptr;
};

}  // namespace vehicles_test
