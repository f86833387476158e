#include "app/Runner.h"
#include "game/GameTypes.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/PlatformServices.h"
#include "game/services/ServicesConfig.h"
#include "game/services/StoreBuildConfig.h"

namespace app {

void InstallGame(const Options& o) {
  game::RegisterGameTypes();
  // Everything that differs by store follows this from the first scene on.
  if (!o.store.empty()) game::SetCommandLineStore(o.store);
  game::InstallPlatformServices(game::ServicesConfig::Shared());
  // The save service loads the record once the first scene is in.
  game::SaveLoadSystem::CreateInstanceAfterFirstScene();
}

}  // namespace app
