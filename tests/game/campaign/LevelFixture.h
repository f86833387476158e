#pragma once
// Levels for the layout tests: the shared level fixture with a soldier template, and levels
// from a compact description (counts of enemies and points, laid out along +X).
#include <nlohmann/json.hpp>
#include <vector>

#include "game/campaign/GameLevelData.h"
#include "game/enemies/EnemyBase.h"
#include "tests/support/LevelFixture.h"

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

// The description laid out: enemy i of segment s spawns at x = 10 s + i with 40 + i hit points,
// patrol point i at x = 20 + i, path node n of segment s at x = 100 (s + 1) + n; a helicopter
// comes with rope soldiers, a bare vehicle with car and train levels.
Level Expand(const LevelSpec& spec);
inline nlohmann::json LevelDocument(const LevelSpec& spec) { return LevelDocument(Expand(spec)); }

class CampaignLevelTest : public LevelTest {
 protected:
  void SetUp() override;
  void WriteLevel(int number, const LevelSpec& spec) {
    LevelTest::WriteLevel(number, Expand(spec));
  }
  // Instantiates a level template without a level controller.
  game::GameLevelData* BuildLevel(const LevelSpec& spec) {
    return LevelTest::BuildLevel(Expand(spec));
  }
  // A "LevelMode"-like set-up: level controller, enemy root and player; the level is built
  // from levels/Level1 at the first frame.
  void StartLevelScene(const LevelSpec& spec);
};

}  // namespace testing_support
