/*
 * Makes the campaign HUD known to the engine by name: component types first, then the methods that
 * interface events may call, then the report contributor. InstallCampaignHud is the single entry
 * point and guards itself with a local flag.
 */
#include "game/campaign/hud/Module.h"

#include "engine/content/Report.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/campaign/hud/GameLose.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/GameWin.h"
#include "game/campaign/hud/HudActions.h"
#include "game/campaign/hud/HudReport.h"
#include "game/campaign/hud/HudScreenFixture.h"
#include "game/campaign/hud/LevelItem.h"
#include "game/campaign/hud/UIManager.h"

namespace game {

void InstallCampaignHud() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a repeated call neither registers the names twice nor adds a
  // second report contributor.
  done = true;
  using engine::TypeRegistry;
  using engine::ui::UiMethods;
  // The string is the key a type is looked up by, separate from the C++ name, so renaming a class
  // does not require changing it here.
  TypeRegistry::Register<UIManager>("UIManager");
  TypeRegistry::Register<GameMenu>("GameMenu");
  TypeRegistry::Register<GameWin>("GameWin");
  TypeRegistry::Register<GameLose>("GameLose");
  TypeRegistry::Register<HudActions>("HudActions");
  TypeRegistry::Register<HudScreenFixture>("HudScreenFixture");
  TypeRegistry::Register<LevelItem>("LevelItem");

  // Each operation is keyed by type name and method name together. Methods not listed, such as
  // ShowWin or ShowLose, cannot be bound by name and are called from code.
  UiMethods::Register<UIManager>("UIManager", "ShowShopMenu", &UIManager::ShowShopMenu);
  UiMethods::Register<UIManager>("UIManager", "ShowLevelSelection", &UIManager::ShowLevelSelection);
  UiMethods::Register<UIManager>("UIManager", "HideLevelSelection", &UIManager::HideLevelSelection);
  UiMethods::Register<UIManager>("UIManager", "ShowLeaderboard", &UIManager::ShowLeaderboard);
  UiMethods::Register<UIManager>("UIManager", "OnPauseButton", &UIManager::OnPauseButton);
  UiMethods::Register<UIManager>("UIManager", "OnResumeButton", &UIManager::OnResumeButton);
  UiMethods::Register<UIManager>("UIManager", "Replay", &UIManager::Replay);
  UiMethods::Register<UIManager>("UIManager", "NextLevel", &UIManager::NextLevel);
  UiMethods::Register<GameMenu>("GameMenu", "ShowSupply", &GameMenu::ShowSupply);
  UiMethods::Register<GameMenu>("GameMenu", "GetCoin", &GameMenu::GetCoin);
  UiMethods::Register<GameMenu>("GameMenu", "OnGetShield", &GameMenu::OnGetShield);
  UiMethods::Register<GameMenu>("GameMenu", "OnGetHat", &GameMenu::OnGetHat);
  UiMethods::Register<GameMenu>("GameMenu", "SelectWeapon", &GameMenu::SelectWeapon);
  UiMethods::Register<GameMenu>("GameMenu", "OnVideoCoinReward", &GameMenu::OnVideoCoinReward);
  UiMethods::Register<GameWin>("GameWin", "OnContinue", &GameWin::OnContinue);
  UiMethods::Register<GameWin>("GameWin", "X2RewardBtn", &GameWin::X2RewardBtn);
  // These forward to GameManager, so the buttons bind to a component inside the HUD template.
  UiMethods::Register<HudActions>("HudActions", "TapToPlay", &HudActions::TapToPlay);
  UiMethods::Register<HudActions>("HudActions", "ContinuesBtn", &HudActions::ContinuesBtn);
  UiMethods::Register<LevelItem>("LevelItem", "LoadLevel", &LevelItem::LoadLevel);

  // The lambda runs when a report is built, not now. WriteHudReport looks up the UIManager at that
  // moment, so installing before any scene exists is fine.
  engine::Report::AddContributor([](nlohmann::ordered_json& r) { WriteHudReport(r); });
}

}  // namespace game
