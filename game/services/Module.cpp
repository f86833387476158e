#include "game/services/Module.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameModeManager.h"
#include "game/services/NetServices.h"
#include "game/services/SSTools.h"
#include "game/services/StartPlugin.h"

namespace game {

void InstallServices() {
  static bool done = false;
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  TypeRegistry::Register<GameModeManager>("GameModeManager");
  TypeRegistry::Register<AudioManager>("AudioManager");
  TypeRegistry::Register<AdManager>("AdManager");
  TypeRegistry::Register<StartPlugin>("StartPlugin");
  TypeRegistry::Register<RemoveClone>("RemoveClone");
  engine::ui::UiMethods::Register<AdManager>("AdManager", "OpenAdUrl", &AdManager::OpenAdUrl);
  RegisterNetServices();
}

}  // namespace game
