#include "app/Runner.h"
#include "game/GameTypes.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/PlatformServices.h"
#include "game/services/ServicesConfig.h"

namespace app {

void InstallGame(const Options&) {
  game::RegisterGameTypes();
  game::InstallPlatformServices(game::ServicesConfig::Load());
  // The save service loads the record once the first scene is in.
  game::SaveLoadSystem::CreateInstanceAfterFirstScene();
}

}  // namespace app
