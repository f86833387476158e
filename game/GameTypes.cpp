/*
 * Runs the game folders' installers one after another; it keeps no flag of its own, so a second
 * call simply runs each installer again, in the same order.
 */
#include "game/GameTypes.h"

#include "game/campaign/Module.h"
#include "game/enemies/Module.h"
#include "game/hud/Module.h"
#include "game/island/Module.h"
#include "game/localization/Module.h"
#include "game/menu/Module.h"
#include "game/save/Module.h"
#include "game/services/Module.h"
#include "game/survival/Module.h"

namespace game {

void RegisterGameTypes() {
  InstallSave();
  InstallLocalization();
  InstallServices();
  InstallHud();
  InstallEnemies();
  InstallMenu();
  InstallCampaign();
  InstallIsland();
  InstallSurvival();
}

}  // namespace game
