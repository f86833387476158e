#include "app/Runner.h"
#include "game/GameTypes.h"
#include "game/save/SaveLoadSystem.h"

namespace app {

void InstallGame(const Options&) {
  game::RegisterGameTypes();
  // The save service loads the record once the first scene is in.
  game::SaveLoadSystem::CreateInstanceAfterFirstScene();
}

}  // namespace app
