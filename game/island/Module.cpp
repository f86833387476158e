/*
 * Makes the island mode known to the engine by name. InstallIsland registers the component types
 * first, then the methods that UI controls can call, and last adds the island section to the run
 * report. It creates no objects itself; it only fills the shared registries.
 */
#include "game/island/Module.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/island/AmmoBox.h"
#include "game/island/BoatEvent.h"
#include "game/island/BoatManager.h"
#include "game/island/FlickerLight.h"
#include "game/island/HealthPack.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandMachineGun.h"
#include "game/island/IslandWave.h"
#include "game/island/MachineGunBullet.h"
#include "game/island/PlayerBoat.h"
#include "game/island/PlayerIsland.h"
#include "game/island/enemies/IslandEnemyBullet.h"
#include "game/island/enemies/IslandEnemyController.h"
#include "game/island/enemies/IslandMisslile.h"
#include "game/island/hud/AmmoPanel.h"
#include "game/island/hud/HoldControl.h"
#include "game/island/hud/IslandCameraManager.h"
#include "game/island/hud/IslandMiniMap.h"
#include "game/island/hud/IslandScreenFixture.h"
#include "game/island/hud/IslandUIManager.h"

namespace game {

void InstallIsland() {
  // The flag lives as long as the program and is set before the work starts, so a later call
  // returns at once and no name is registered twice.
  static bool done = false;
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  using engine::ui::UiMethods;
  // The string is the name a type is registered under and is separate from the C++ name. Renaming
  // a class does not change it, and data that uses the old string depends on it staying the same.
  TypeRegistry::Register<IslandGameManager>("IslandGameManager");
  TypeRegistry::Register<IslandWave>("IslandWave");
  TypeRegistry::Register<BoatManager>("BoatManager");
  TypeRegistry::Register<BoatEvent>("BoatEvent");
  TypeRegistry::Register<PlayerBoat>("PlayerBoat");
  TypeRegistry::Register<PlayerIsland>("PlayerIsland");
  TypeRegistry::Register<IslandMachineGun>("IslandMachineGun");
  TypeRegistry::Register<MachineGunBullet>("MachineGunBullet");
  TypeRegistry::Register<IslandEnemyController>("IslandEnemyController");
  TypeRegistry::Register<IslandEnemyBullet>("IslandEnemyBullet");
  TypeRegistry::Register<IslandMisslile>("IslandMisslile");
  TypeRegistry::Register<IslandUIManager>("IslandUIManager");
  TypeRegistry::Register<IslandCameraManager>("IslandCameraManager");
  TypeRegistry::Register<IslandMiniMap>("IslandMiniMap");
  TypeRegistry::Register<HoldControl>("HoldControl");
  TypeRegistry::Register<AmmoPanel>("AmmoPanel");
  TypeRegistry::Register<AmmoBox>("AmmoBox");
  TypeRegistry::Register<HealthPack>("HealthPack");
  TypeRegistry::Register<FlickerLight>("FlickerLight");
  TypeRegistry::Register<IslandScreenFixture>("IslandScreenFixture");

  // A method is registered under a pair of strings, component and method. The component string
  // matches the one used for the type above, so change the two together.
  UiMethods::Register<IslandUIManager>("IslandUIManager", "OnPauseButton",
                                       &IslandUIManager::OnPauseButton);
  UiMethods::Register<IslandUIManager>("IslandUIManager", "OnResumeButton",
                                       &IslandUIManager::OnResumeButton);
  UiMethods::Register<IslandUIManager>("IslandUIManager", "OnRestartButton",
                                       &IslandUIManager::OnRestartButton);
  UiMethods::Register<IslandUIManager>("IslandUIManager", "OnHomeButton",
                                       &IslandUIManager::OnHomeButton);
  UiMethods::Register<IslandUIManager>("IslandUIManager", "OnDeploy", &IslandUIManager::OnDeploy);
  UiMethods::Register<IslandUIManager>("IslandUIManager", "OnReviveButton",
                                       &IslandUIManager::OnReviveButton);
  UiMethods::Register<IslandUIManager>("IslandUIManager", "OnSpeed", &IslandUIManager::OnSpeed);
  // These two belong together: OnHoldStart sets a flag that Update reads each frame, and OnHoldEnd
  // clears it. With the first alone bound, a press would keep the gun firing after release.
  UiMethods::Register<IslandMachineGun>("IslandMachineGun", "OnHoldStart",
                                        &IslandMachineGun::OnHoldStart);
  UiMethods::Register<IslandMachineGun>("IslandMachineGun", "OnHoldEnd",
                                        &IslandMachineGun::OnHoldEnd);

  // No manager has to exist yet, because the report callback looks it up each time it runs.
  IslandGameManager::InstallReport();
}

}  // namespace game
