#pragma once
// A small "LevelMode" for the flow, player and camera tests: level controller, camera rig with
// its anchors, one character on a walkable ground, and a HUD with the pieces the level drives.
// Levels come from a compact description with explicit player paths.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "tests/game/campaign/LevelFixture.h"

namespace testing_support {

// A player path node: position on the ground and an optional tag ("TurnLeft", "TurnRight").
struct PathNode {
  float x = 0, z = 0;
  std::string tag = {};
};

// The anchor positions of the fixture's camera rig.
inline const engine::Vec3 kReadyAnchor{0, 3, -4.5f};
inline const engine::Vec3 kTpsAnchor{0, 2.5f, -4};
inline const engine::Vec3 kWinAnchor{0, 2, 3.5f};
inline const engine::Vec3 kDieAnchor{0, 3, 1.5f};
inline const engine::Vec3 kJeepAnchor{0, 3.5f, -3};
inline const engine::Vec3 kTrainAnchor{0, 3.5f, -3};

// A level template: the description's segments and waves (enemies kept far up the field,
// z >= 60), with one path per entry of paths instead of the generated ones.
nlohmann::json CampaignLevel(const LevelSpec& desc,
                             const std::vector<std::vector<PathNode>>& paths);

class CampaignSceneTest : public CampaignLevelTest {
 protected:
  // Writes level 1 and the scene, loads the scene and runs its first frame (level start).
  void StartScene(const LevelSpec& desc, const std::vector<std::vector<PathNode>>& paths);
  // Level 1 must already be written.
  void LoadScene();

  game::GameManager& gm() { return *game::GameManager::Instance; }
  game::GameLevelData& level() { return *gm().levelData; }
  game::Player& player() { return *gm().player; }
  game::GameCamera& cam() { return *game::GameCamera::Instance; }
  game::CameraBehaviour& rig() { return *game::CameraBehaviour::instance; }
  game::UIManager& ui() { return *game::UIManager::Instance; }
  game::GameMenu& menu() { return *ui().gameMenu; }
  engine::Object* Find(const std::string& name) { return engine::Object::Find(name); }
  // Runs until pred holds (true) or the time is up (false).
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds);
  // A press, held frames, and a release of the primary pointer at the screen's centre.
  void Press();
  void Release();
};

}  // namespace testing_support
