#include "game/menu/Module.h"

#include "engine/core/TypeRegistry.h"
#include "game/menu/BgManager.h"
#include "game/menu/OpenScene.h"
#include "game/menu/SceneLoader.h"

namespace game {

void InstallMenu() {
  static bool done = false;
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  TypeRegistry::Register<BgManager>("BgManager");
  TypeRegistry::Register<OpenScene>("OpenScene");
  TypeRegistry::Register<SceneLoader>("SceneLoader");
}

}  // namespace game
