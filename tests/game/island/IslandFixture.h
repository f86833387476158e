#pragma once
// The shipped "IslandMode" scene, loaded for a test: its controller, screen, boat, gun and the two
// figures at hand, and a few ways to move a run along.
#include <functional>
#include <vector>

#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandMachineGun.h"
#include "game/island/PlayerBoat.h"
#include "game/island/PlayerIsland.h"
#include "game/island/enemies/IslandEnemyController.h"
#include "game/island/hud/IslandCameraManager.h"
#include "game/island/hud/IslandUIManager.h"
#include "tests/support/EngineFixture.h"

namespace island_test {

class IslandTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  game::IslandGameManager& gm() { return *game::IslandGameManager::Instance; }
  game::IslandUIManager& ui() { return *game::IslandUIManager::Instance; }
  game::BoatManager& boat() { return *game::BoatManager::Instance; }
  game::IslandCameraManager& cams() { return *game::IslandCameraManager::Instance; }
  game::IslandMachineGun& gun();
  game::PlayerIsland& walker();
  // Runs frames until pred holds (true) or the seconds run out (false).
  bool RunUntil(const std::function<bool()>& pred, float seconds);
  // The living enemies listed by a wave.
  std::vector<game::IslandEnemyController*> Living(game::IslandWave* w);
  // Every living island enemy in the scene.
  std::vector<game::IslandEnemyController*> AllEnemies();
  // Kills an enemy as the gun would (through its health).
  static void Kill(game::EnemyBase* e);
  // Stops the boat where it is and keeps it there (no stop of the path fires).
  void Anchor();
  // Points the gun's camera at a world point (as a drag would leave it).
  void AimAt(engine::Vec3 p);
};

}  // namespace island_test
