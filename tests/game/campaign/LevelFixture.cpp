/*
 * Turns a compact level description into a full Level and prepares the scenes that use it. Expand
 * computes positions and hit points from the indices and adds a helicopter or vehicle where the
 * description calls for one. SetUp writes the soldier template that each expanded enemy names, so
 * it has to run before a level is built, and StartLevelScene then sets up a controller with its
 * enemy root and player.
 */
#include "tests/game/campaign/LevelFixture.h"

#include "engine/core/Object.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"

namespace testing_support {

using nlohmann::json;

Level Expand(const LevelSpec& spec) {
  using Type = game::EnemyBase::ENEMY_TYPE;
  using LT = game::GameLevelData::LevelType;
  Level level;
  level.type = spec.type;
  level.levelID = 3;
  level.levelTime = 90;
  level.reward = 20;
  bool needsCopter = false;
  for (size_t s = 0; s < spec.segments.size(); ++s) {
    auto& segment = level.segments.emplace_back();
    for (const WaveSpec& ws : spec.segments[s]) {
      LevelWave& wave = segment.emplace_back();
      wave.delay = ws.delay;
      wave.inCop = ws.inCop;
      needsCopter = needsCopter || ws.inCop || ws.type == Type::SodierFromCop;
      for (int i = 0; i < ws.enemies; ++i)
        wave.enemies.push_back({"prefabs/TestSoldier",
                                ws.type,
                                {static_cast<float>(10 * s + i), 0, 0},
                                static_cast<float>(40 + i)});
      for (int i = 0; i < ws.points; ++i) wave.points.push_back({static_cast<float>(20 + i), 0, 0});
    }
    // A path per segment, even for one without waves; segment 1 starts its nodes at x = 200.
    auto& nodes = level.paths.emplace_back();
    for (int n = 0; n < spec.pathNodes; ++n)
      nodes.push_back({static_cast<float>(100 * (s + 1) + n), 0, 0});
  }
  // One helicopter serves the whole level, however many waves ask for it.
  if (needsCopter) level.copter = LevelCopter{"", 1, {-50, 0, 0}, {0, 0, 0}, {50, 0, 0}};
  if (spec.type == LT::PLAYER_CAR || spec.type == LT::PLAYER_TRAIN) level.vehicle = LevelVehicle{};
  return level;
}

void CampaignLevelTest::SetUp() {
  LevelTest::SetUp();
  // The enemyHealth reference names id 1, the soldier object itself, which carries the EnemyHealth
  // component.
  WriteTemplate(
      "prefabs/TestSoldier",
      {{"objects",
        json::array({{{"id", 1},
                      {"name", "Soldier"},
                      {"components", json::array({{{"type", "EnemyController"},
                                                   {"fields", {{"enemyHealth", {{"ref", 1}}}}}},
                                                  {{"type", "EnemyHealth"}}})}}})}});
}

void CampaignLevelTest::StartLevelScene(const LevelSpec& spec) {
  WriteLevel(1, spec);
  engine::Object* gmo = engine::Object::Create("GameManager");
  auto* gm = gmo->AddComponent<game::GameManager>();
  // enemyRoot and player are set before the frame that builds the level.
  gm->enemyRoot = &engine::Object::Create("EnemyRoot")->transform;
  gm->player = engine::Object::Create("Player")->AddComponent<game::Player>();
  RunFrames(1);
}

}  // namespace testing_support
