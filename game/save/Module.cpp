/*
 * Registers SaveLoadSystem with the engine's type registry under its name; later calls do nothing.
 */
#include "game/save/Module.h"

#include "engine/core/TypeRegistry.h"
#include "game/save/SaveLoadSystem.h"

namespace game {

void InstallSave() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Register<SaveLoadSystem>("SaveLoadSystem");
}

}  // namespace game
