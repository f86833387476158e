#pragma once
// The shipped campaign scene with its shop, loaded headless from an in-memory store seeded per
// test, with the shop opened from the start menu.
#include <map>
#include <memory>
#include <string>

#include "game/campaign/GameManager.h"
#include "game/campaign/hud/UIManager.h"
#include "game/campaign/shop/CharacterSelection.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/campaign/shop/ShopManager.h"
#include "game/save/GameData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServicesConfigDir.h"

namespace shop_test {

class ShopTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Seeds the level and any integer settings, the coins, loads "LevelMode".
  void LoadLevel(int level, int coins = 50, const std::map<std::string, int>& settings = {});
  // Opens the shop on a tab as the start menu's button does and lets the tab start.
  void OpenGuns();
  void OpenCharacters();
  // Runs the level from play to its first supply stop; false if it never got there.
  bool RunUntilSupply(float maxSeconds = 60);

  game::GameData& Record();
  game::GameManager& gm() { return *game::GameManager::Instance; }
  game::UIManager& ui() { return *game::UIManager::Instance; }
  // Null when the shop was not built.
  game::ShopManager* shop();
  game::GunSelection& guns();
  game::CharacterSelection& characters();
  bool Shown(const engine::Object* o) const { return o && o->activeInHierarchy(); }
  int Int(const std::string& key) const;
  // "Buy Gun" or "Buy Character" events sent this test, with their parameter.
  std::vector<std::string> Purchases(const std::string& event) const;

  // A services config of the test's own, every ad network configured.
  std::unique_ptr<testing_support::ServicesConfigDir> services;
};

}  // namespace shop_test
