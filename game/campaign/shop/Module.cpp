/*
 * Makes the shop reachable by name: its component types go into the type registry, the operations
 * behind its buttons into the UI method table, and its section into the engine's report. The
 * component names and method names used here are what content has to use, so both sides must
 * agree. Nothing is created at this point; the calls only record types, methods and a callback for
 * later use.
 */
#include "game/campaign/shop/Module.h"

#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/campaign/shop/CharacterSelection.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/campaign/shop/ShopContent.h"
#include "game/campaign/shop/ShopManager.h"
#include "game/campaign/shop/ShopReport.h"
#include "game/campaign/shop/ShopScreenFixture.h"

namespace game {

void InstallCampaignShop() {
  // The flag lasts as long as the process, so a second call returns before it could add the report
  // contributor twice.
  static bool done = false;
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  using engine::ui::UiMethods;
  // The string is given separately from the type, so renaming the C++ class does not change the
  // registered name.
  TypeRegistry::Register<GunSelection>("GunSelection");
  TypeRegistry::Register<CharacterSelection>("CharacterSelection");
  TypeRegistry::Register<ShopManager>("ShopManager");
  TypeRegistry::Register<ShopContent>("ShopContent");
  TypeRegistry::Register<ShopScreenFixture>("ShopScreenFixture");
  // SelectGun takes the entry's list position as its argument, while the buy and equip operations
  // take none and act on the current selection.
  UiMethods::Register<GunSelection>("GunSelection", "SelectGun", &GunSelection::SelectGun);
  UiMethods::Register<GunSelection>("GunSelection", "UnlockGun", &GunSelection::UnlockGun);
  UiMethods::Register<GunSelection>("GunSelection", "EquipGun", &GunSelection::EquipGun);
  UiMethods::Register<GunSelection>("GunSelection", "ForceEquip", &GunSelection::ForceEquip);
  UiMethods::Register<CharacterSelection>("CharacterSelection", "SelectCharacter",
                                          &CharacterSelection::SelectCharacter);
  UiMethods::Register<CharacterSelection>("CharacterSelection", "UnlockCharacter",
                                          &CharacterSelection::UnlockCharacter);
  UiMethods::Register<CharacterSelection>("CharacterSelection", "EquipCharacter",
                                          &CharacterSelection::EquipCharacter);
  UiMethods::Register<ShopManager>("ShopManager", "OnGunSelectionBtn",
                                   &ShopManager::OnGunSelectionBtn);
  UiMethods::Register<ShopManager>("ShopManager", "OnCharacterSelectionBtn",
                                   &ShopManager::OnCharacterSelectionBtn);
  UiMethods::Register<ShopManager>("ShopManager", "OnVideoCoinReward",
                                   &ShopManager::OnVideoCoinReward);
  // The lambda captures nothing, so it can be kept after this function has returned.
  engine::Report::AddContributor([](nlohmann::ordered_json& r) { WriteShopReport(r); });
}

}  // namespace game
