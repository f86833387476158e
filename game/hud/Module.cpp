/*
 * Registers two HUD component types by name; the static flag lets it be called again without
 * registering them twice.
 */
#include "game/hud/Module.h"

#include "engine/core/TypeRegistry.h"
#include "game/hud/CinematicBars.h"
#include "game/hud/MainButton.h"

namespace game {

void InstallHud() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Register<MainButton>("MainButton");
  engine::TypeRegistry::Register<CinematicBars>("CinematicBars");
}

}  // namespace game
