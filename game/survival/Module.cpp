/*
 * Makes the survival mode's components and button handlers known to the engine by name.
 * InstallSurvival registers the component types first, then the UI methods under a type name and a
 * method name, and last installs the survival report. The names are plain strings, so nothing at
 * compile time ties them to whatever looks them up.
 */
#include "game/survival/Module.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/survival/AudioManagerSurvival.h"
#include "game/survival/BulletManager.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/HelecopterManager.h"
#include "game/survival/HostageManager.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/SurvivalReport.h"
#include "game/survival/SurvivalScreenFixture.h"
#include "game/survival/SurvivalUI.h"
#include "game/survival/reloadDone.h"
#include "game/survival/zombieManager.h"

namespace game {

void InstallSurvival() {
  // Repeated calls do nothing. The flag is set before the work, so a call made from inside it
  // returns too; it is a plain bool and expects calls from one thread at a time.
  static bool done = false;
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  using engine::ui::UiMethods;
  TypeRegistry::Register<GameManagerSurvival>("GameManagerSurvival");
  TypeRegistry::Register<zombieManager>("zombieManager");
  // This type and DangerZone have no include named after them above; they come in through one of
  // the other headers.
  TypeRegistry::Register<ZombieDethCollider>("ZombieDethCollider");
  TypeRegistry::Register<DangerZone>("DangerZone");
  TypeRegistry::Register<PlayerManager>("PlayerManager");
  TypeRegistry::Register<BulletManager>("BulletManager");
  TypeRegistry::Register<reloadDone>("reloadDone");
  TypeRegistry::Register<HelecopterManager>("HelecopterManager");
  TypeRegistry::Register<HostageManager>("HostageManager");
  TypeRegistry::Register<DayAndNightCycle>("DayAndNightCycle");
  TypeRegistry::Register<SurvivalUI>("SurvivalUI");
  TypeRegistry::Register<AudioManagerSurvival>("AudioManagerSurvival");
  TypeRegistry::Register<SurvivalScreenFixture>("SurvivalScreenFixture");

  const char* ui = "SurvivalUI";
  // The string and the member pointer are given separately, so renaming a method leaves its
  // registered name as it was. Change a string only together with the data that uses it, odd
  // spelling included.
  UiMethods::Register<SurvivalUI>(ui, "OnGuidPanel", &SurvivalUI::OnGuidPanel);
  UiMethods::Register<SurvivalUI>(ui, "OnTapToPlay", &SurvivalUI::OnTapToPlay);
  UiMethods::Register<SurvivalUI>(ui, "OnCountinueToPlayButton",
                                  &SurvivalUI::OnCountinueToPlayButton);
  UiMethods::Register<SurvivalUI>(ui, "OnNewGameButton", &SurvivalUI::OnNewGameButton);
  UiMethods::Register<SurvivalUI>(ui, "OnShootButton", &SurvivalUI::OnShootButton);
  UiMethods::Register<SurvivalUI>(ui, "OnZoomButton", &SurvivalUI::OnZoomButton);
  UiMethods::Register<SurvivalUI>(ui, "OnZoomOutButton", &SurvivalUI::OnZoomOutButton);
  UiMethods::Register<SurvivalUI>(ui, "OnPauseButton", &SurvivalUI::OnPauseButton);
  UiMethods::Register<SurvivalUI>(ui, "OnResumeButton", &SurvivalUI::OnResumeButton);
  // A different handler from OnCountinueToPlayButton despite the similar name; each needs its own
  // entry.
  UiMethods::Register<SurvivalUI>(ui, "OnCountineuButton", &SurvivalUI::OnCountineuButton);
  UiMethods::Register<SurvivalUI>(ui, "OnRetryButton", &SurvivalUI::OnRetryButton);
  UiMethods::Register<SurvivalUI>(ui, "OnMenuButton", &SurvivalUI::OnMenuButton);
  UiMethods::Register<SurvivalUI>(ui, "OnLeaderboardButton", &SurvivalUI::OnLeaderboardButton);
  UiMethods::Register<SurvivalUI>(ui, "OnHostageItem", &SurvivalUI::OnHostageItem);
  // The same method name as the SurvivalUI entry above, kept apart by the type name. This one goes
  // straight to the controller, which ignores an index outside its hostage list.
  UiMethods::Register<GameManagerSurvival>("GameManagerSurvival", "OnHostageItem",
                                           &GameManagerSurvival::OnHostageItem);
  // Inside the guarded part, so the report is installed once as well.
  InstallSurvivalReport();
}

}  // namespace game
