// The guns tab: a fresh install, buying, carrying up to four guns and putting them back, the
// stored keys the level reads, and a bought gun in the next level's weapon buttons.
#include <nlohmann/json.hpp>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/campaign/Player.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/WeaponPlayer.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/hud/MainButton.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "tests/game/campaign/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Every gun owned, for the tests that carry guns.
std::map<std::string, int> AllGunsOwned() {
  std::map<std::string, int> s;
  for (int i = 1; i < 6; ++i) s["Gun" + std::to_string(i)] = 1;
  return s;
}

TEST_F(ShopTest, AFreshInstallCarriesTheStartingGunInItsOnlySlot) {
  LoadLevel(1);
  OpenGuns();
  game::GunSelection& g = guns();
  EXPECT_EQ(g.currentGunIndex, 0);
  EXPECT_TRUE(Shown(g.itemList[0].selectObject.get()));
  EXPECT_FALSE(Shown(g.itemList[1].selectObject.get()));
  EXPECT_TRUE(Shown(g.equipBtn.get()));
  EXPECT_FALSE(Shown(g.unlockBtn->gameObject()));
  EXPECT_EQ(g.equipText->text, "EQUIPED");
  EXPECT_EQ(g.slotText->text, "1/4");
  EXPECT_EQ(g.gunSlotData, std::vector<int>{0});
  // The rifle's stats: 20 damage, one shot a tenth of a second.
  EXPECT_EQ(g.damageText->text, "20");
  EXPECT_EQ(g.speedText->text, "10");
}

TEST_F(ShopTest, BuyingAGunCostsItsPriceOnceAndLeavesItToBeEquipped) {
  LoadLevel(1, 1000);
  OpenGuns();
  game::GunSelection& g = guns();
  g.SelectGun(3);
  int price = g.itemList[3].price;
  EXPECT_GT(price, 0);
  EXPECT_TRUE(Shown(g.unlockBtn->gameObject()));
  EXPECT_FALSE(Shown(g.equipBtn.get()));
  EXPECT_EQ(g.priceText->text, std::to_string(price));
  g.UnlockGun();
  g.UnlockGun();  // a second tap buys nothing more
  EXPECT_EQ(Record().GetCoin(), 1000 - price);
  EXPECT_EQ(Int("Gun3"), 1);
  EXPECT_EQ(Int("GunEquip3"), 0);
  EXPECT_FALSE(Shown(g.unlockBtn->gameObject()));
  EXPECT_TRUE(Shown(g.equipBtn.get()));
  EXPECT_EQ(g.equipText->text, "EQUIP");
  EXPECT_EQ(Purchases("Buy Gun"), std::vector<std::string>{"3"});
  // The coins are in the stored record at once, beside the owned flag.
  nlohmann::json stored = nlohmann::json::parse(engine::Settings::GetString("GameData"));
  EXPECT_EQ(stored["<Coin>k__BackingField"], 1000 - price);
  // The coin counter counts down to the new balance.
  RunSeconds(1.2f);
  EXPECT_EQ(ui().coinText->text, std::to_string(1000 - price));
}

TEST_F(ShopTest, TheBuyButtonWorksOnlyWithTheCoinsForIt) {
  for (int coins : {199, 200, 201}) {
    LoadLevel(1, coins);
    OpenGuns();
    game::GunSelection& g = guns();
    g.SelectGun(1);
    int price = g.itemList[1].price;
    ASSERT_EQ(price, 200);
    EXPECT_EQ(g.unlockBtn->interactable, coins >= price) << coins;
    g.UnlockGun();
    EXPECT_EQ(Int("Gun1"), coins >= price ? 1 : 0) << coins;
    EXPECT_EQ(Record().GetCoin(), coins >= price ? coins - price : coins);
    engine::Settings::DeleteKey("Gun1");
  }
  EXPECT_EQ(Purchases("Buy Gun").size(), 2u);
}

TEST_F(ShopTest, FourSlotsAtMostAndPuttingOneBackMovesTheOthersUp) {
  LoadLevel(1, 0, AllGunsOwned());
  Record().SetLevelCurrentWeponIndex(2);
  OpenGuns();
  game::GunSelection& g = guns();
  for (int gun : {1, 2, 3}) {
    g.SelectGun(gun);
    g.EquipGun();
    EXPECT_EQ(g.equipText->text, "EQUIPED");
  }
  EXPECT_EQ(Record().GetLevelCurrentWeponIndex(), 0);
  EXPECT_EQ(g.slotText->text, "4/4");
  EXPECT_EQ((std::vector<int>{Int("Slot0"), Int("Slot1"), Int("Slot2"), Int("Slot3")}),
            (std::vector<int>{0, 1, 2, 3}));
  // A fifth does nothing.
  g.SelectGun(4);
  g.EquipGun();
  EXPECT_EQ(g.equipText->text, "EQUIP");
  EXPECT_EQ(Int("GunEquip4"), 0);
  EXPECT_EQ(g.slotText->text, "4/4");
  // Putting back the gun of slot 1.
  g.SelectGun(1);
  g.EquipGun();
  EXPECT_EQ(g.equipText->text, "EQUIP");
  EXPECT_EQ(Int("GunEquip1"), 0);
  EXPECT_EQ(g.slotText->text, "3/4");
  EXPECT_EQ((std::vector<int>{Int("Slot0"), Int("Slot1"), Int("Slot2"), Int("Slot3")}),
            (std::vector<int>{0, 2, 3, 0}));
  EXPECT_TRUE(log.Contains("Slot1/2"));
}

TEST_F(ShopTest, TheStartingGunCannotBePutBack) {
  LoadLevel(1, 0, AllGunsOwned());
  OpenGuns();
  game::GunSelection& g = guns();
  g.SelectGun(0);
  g.EquipGun();
  EXPECT_EQ(g.equipText->text, "EQUIPED");
  EXPECT_EQ(g.gunSlotData, std::vector<int>{0});
  // Nor with all four slots full.
  for (int gun : {1, 2, 3}) {
    g.SelectGun(gun);
    g.EquipGun();
  }
  g.SelectGun(0);
  g.EquipGun();
  EXPECT_EQ(g.gunSlotData, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(g.equipText->text, "EQUIPED");
}

TEST_F(ShopTest, ForceEquipCarriesTheGunInTheStoreToo) {
  LoadLevel(1, 0, AllGunsOwned());
  OpenGuns();
  game::GunSelection& g = guns();
  g.SelectGun(5);
  g.ForceEquip();
  g.ForceEquip();  // not a toggle
  EXPECT_EQ(g.gunSlotData, (std::vector<int>{0, 5}));
  EXPECT_EQ(Int("Slot1"), 5);
  EXPECT_EQ(Int("GunEquip5"), 1);
  EXPECT_EQ(g.slotText->text, "2/4");
  // What the screen shows is what a new start reads.
  LoadLevel(2, 0);
  OpenGuns();
  EXPECT_EQ(guns().gunSlotData, (std::vector<int>{0, 5}));
  guns().SelectGun(5);
  EXPECT_EQ(guns().equipText->text, "EQUIPED");
}

TEST_F(ShopTest, ABoughtGunIsInTheNextLevelsWeaponButtons) {
  LoadLevel(1, 1000);
  OpenGuns();
  guns().SelectGun(3);
  guns().UnlockGun();
  guns().EquipGun();
  ui().ShowShopMenu(false);
  LoadLevel(2, Record().GetCoin());
  gm().TapToPlay();
  ASSERT_TRUE(RunUntilSupply());
  ui().gameMenu->ShowSupply(false);
  RunFrames(1);
  game::GameMenu& menu = *ui().gameMenu;
  ASSERT_EQ(menu.gunSlotData, (std::vector<int>{0, 3}));
  EXPECT_TRUE(Shown(menu.weaponSlotList[1].item.get()));
  EXPECT_FALSE(Shown(menu.weaponSlotList[2].item.get()));
  game::ShootController* sc = gm().player->shootController.get();
  EXPECT_EQ(menu.weaponSlotList[1].icon->sprite.path(), sc->weaponsResource[3]->weaponIcon.path());
  // The level starts with the first slot; the button of the new gun takes it.
  EXPECT_EQ(sc->activeWeapon, 0);
  menu.SelectWeapon(1);
  EXPECT_EQ(sc->activeWeapon, 3);
  EXPECT_EQ(sc->currentWeapon.get(), sc->weaponsResource[3].get());
}

TEST_F(ShopTest, AStoredSlotNamingNoGunFallsBackToTheGunsCarried) {
  LoadLevel(1, 0, {{"Gun1", 1}, {"Slot1", 1}, {"Slot2", 99}, {"GunEquip1", 1}});
  OpenGuns();
  EXPECT_EQ(guns().gunSlotData, (std::vector<int>{0, 1}));
  EXPECT_EQ(guns().slotText->text, "2/4");
  EXPECT_EQ(log.Count("Slot2 holds gun 99"), 1);
  // The level's weapon buttons too.
  gm().TapToPlay();
  ASSERT_TRUE(RunUntilSupply());
  ui().gameMenu->ShowSupply(false);
  RunFrames(1);
  EXPECT_EQ(ui().gameMenu->gunSlotData, (std::vector<int>{0, 1}));
  EXPECT_FALSE(Shown(ui().gameMenu->weaponSlotList[2].item.get()));
  // A bad first slot carries the starting gun.
  LoadLevel(2, 0, {{"Slot0", -4}, {"Slot1", 0}, {"Slot2", 0}});
  OpenGuns();
  EXPECT_EQ(guns().gunSlotData, std::vector<int>{0});
}

TEST_F(ShopTest, ACarriedFlagThatDisagreesWithTheSlotsIsPutRight) {
  // Gun 2 marked carried with no slot holding it; gun 4 in a slot with no mark.
  LoadLevel(1, 0, {{"Gun2", 1}, {"Gun4", 1}, {"GunEquip2", 1}, {"Slot1", 4}});
  OpenGuns();
  EXPECT_EQ(Int("GunEquip2"), 0);
  EXPECT_EQ(Int("GunEquip4"), 1);
  guns().SelectGun(2);
  EXPECT_EQ(guns().equipText->text, "EQUIP");
  guns().SelectGun(4);
  EXPECT_EQ(guns().equipText->text, "EQUIPED");
}

TEST_F(ShopTest, TheVideoButtonOffersTheLevelsVideoCoins) {
  LoadLevel(1, 5);
  gm().videoRewardNumber = 50;
  OpenGuns();
  EXPECT_EQ(shop()->wachVideo->text, "GET 50 COIN");
  shop()->OnVideoCoinReward();
  // Watched to the end (one second on the test network), the coins are paid and the level
  // starts again with them.
  RunSeconds(2);
  EXPECT_EQ(Record().GetCoin(), 55);
}

TEST_F(ShopTest, InFarsiTheButtonsUseTheStoredFarsiTexts) {
  engine::Settings::SetString("_language", "Fa");
  LoadLevel(1, 1000);
  gm().videoRewardNumber = 50;
  OpenGuns();
  EXPECT_EQ(shop()->wachVideo->text, "ﺮﯿﮕﺑ ﻪﮑﺳ50");
  EXPECT_EQ(guns().equipText->text, "ﻩﺪﺷ ﺏﺎﺨﺘﻧﺍ");
  guns().SelectGun(1);
  guns().UnlockGun();
  EXPECT_EQ(guns().equipText->text, "ﺏﺎﺨﺘﻧﺍ");
}

}  // namespace
}  // namespace shop_test

namespace shop_test {
namespace {

// Cafebazaar builds start no analytics: a purchase there sends no "Buy Gun".
TEST_F(ShopTest, ABoughtGunIsCountedOnEveryStoreButCafebazaar) {
  for (const char* store : {"playstore", "myket", "bazar"}) {
    SCOPED_TRACE(store);
    engine::Engine::Reset();
    game::SaveLoadSystem::CreateInstance();
    services->Write(testing_support::ServicesConfigDir::AllNetworks(store));
    game::AnalyticsLog::Clear();
    LoadLevel(1, 1000);
    OpenGuns();
    guns().SelectGun(2);
    guns().UnlockGun();
    EXPECT_EQ(Int("Gun2"), 1);
    bool bazar = std::string(store) == "bazar";
    EXPECT_EQ(Purchases("Buy Gun"),
              bazar ? std::vector<std::string>{} : std::vector<std::string>{"2"});
    engine::Settings::DeleteAll();
  }
}

}  // namespace
}  // namespace shop_test
