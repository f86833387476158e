#pragma once
// Scenes for the enemy tests: a temporary assets directory that sees the shipped templates
// (prefabs, sounds) beside level templates written by the test, a level controller with a player
// that carries a real hit box, and ground and crates for the navmesh and the cover ray.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/enemies/EnemyBase.h"
#include "tests/support/LevelFixture.h"

namespace testing_support {

struct EnemySpec {
  std::string prefab = "prefabs/enemies/Soldier";
  game::EnemyBase::ENEMY_TYPE type = game::EnemyBase::ENEMY_TYPE::Soldier;
  engine::Vec3 spawn{0, 0, 20};
  float hp = 100;
};

struct WaveSpec2 {
  std::vector<EnemySpec> enemies;
  std::vector<engine::Vec3> points;
  float delay = 0;
};

struct LevelSpec2 {
  game::GameLevelData::LevelType type = game::GameLevelData::LevelType::PLAYER_RUN;
  std::vector<std::vector<WaveSpec2>> segments;  // each segment's waves
};

// The description as a level: path k is two nodes at the origin's side for segment k.
Level Expand(const LevelSpec2& spec);

class EnemyTest : public LevelTest {
 protected:
  // The shipped templates and sounds, beside the test's own levels.
  EnemyTest() : LevelTest({"prefabs", "Audio", "Shapes"}) {}
  // Walkable ground around the origin (the navmesh bakes from it).
  engine::Object* Ground(float halfSize = 40);
  // A solid crate (collider and navmesh obstacle) of the given size standing on the ground.
  engine::Object* Crate(engine::Vec3 centreOnGround, engine::Vec3 size = {2, 1.1f, 0.8f});
  // Level controller, enemy root and a player (tag "Player", a box hit collider standing on its
  // feet at playerPos); levels/Level1 is built at the first frame.
  void StartLevel(const LevelSpec2& spec, engine::Vec3 playerPos = {0, 0, 0});
  game::GameManager* gm() { return game::GameManager::Instance.get(); }
  game::GameLevelData& level() { return *gm()->levelData; }
  game::Player& player() { return *gm()->player; }
  game::EnemyController* Enemy(size_t i);
  // The running wave's patrol point i.
  engine::Transform* Point(size_t i);
  // Sets the first wave going without the HUD (what the play control does).
  void TapToPlay() { gm()->TapToPlay(); }
  // Every live enemy projectile now.
  std::vector<engine::Object*> Projectiles();
  std::filesystem::path dir;
};

}  // namespace testing_support
