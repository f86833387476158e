#pragma once
// Levels for the layout tests: a temporary assets directory with a soldier template and level
// templates written from a compact description.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/campaign/GameLevelData.h"
#include "game/enemies/EnemyBase.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

struct WaveSpec {
  int enemies = 1;
  int points = 1;
  float delay = 0;
  bool inCop = false;
  game::EnemyBase::ENEMY_TYPE type = game::EnemyBase::ENEMY_TYPE::Soldier;
};

struct LevelSpec {
  game::GameLevelData::LevelType type = game::GameLevelData::LevelType::PLAYER_RUN;
  std::vector<std::vector<WaveSpec>> segments;
  int pathNodes = 2;
};

// The JSON document of a level template (ids: root 1, then counting up).
nlohmann::json LevelDocument(const LevelSpec& spec);

class LevelTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes assets/<path>.json in the temporary directory.
  void WriteTemplate(const std::string& path, const nlohmann::json& doc);
  void WriteLevel(int number, const LevelSpec& spec) {
    WriteTemplate("levels/Level" + std::to_string(number), LevelDocument(spec));
  }
  // Instantiates a level template without a level controller.
  game::GameLevelData* BuildLevel(const LevelSpec& spec);
  // A "LevelMode"-like set-up: level controller, enemy root and player; the level is built
  // from levels/Level1 at the first frame.
  void StartLevelScene(const LevelSpec& spec);
  // Kills every living enemy of the running wave(s) through their own Dead().
  void KillAll(game::GameLevelData& level);
  std::filesystem::path dir;
};

}  // namespace testing_support
