#include "game/localization/Module.h"

#include "engine/core/TypeRegistry.h"
#include "game/localization/GameMultiLang.h"

namespace game {

void InstallLocalization() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Register<GameMultiLang>("GameMultiLang");
}

}  // namespace game
