// Bad shop content: entries with a negative price, an index naming no gun, two entries with one
// index or no icon are refused with one line naming the file, and the rest of the shop works; a
// shop file that does not load costs the shop, not the level.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Object.h"
#include "game/campaign/Player.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/WeaponPlayer.h"
#include "game/campaign/hud/GameMenu.h"
#include "tests/game/campaign/shop/ShopFixture.h"

namespace shop_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ShopContentTest : public ShopTest {
 protected:
  void TearDown() override {
    engine::Resources::SetRoot(testing_support::AssetsDir());
    if (!dir_.empty()) fs::remove_all(dir_);
    ShopTest::TearDown();
  }
  // A copy of the game's content with the shop template as edit() leaves it.
  void WithShop(const std::function<void(json&)>& edit, bool raw = false) {
    dir_ = fs::temp_directory_path() / ("ironpost-shop-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::copy(testing_support::AssetsDir(), dir_, fs::copy_options::recursive);
    fs::path shop = dir_ / "prefabs" / "ui" / "Shop.json";
    if (raw) {
      std::ofstream(shop) << "{\"objects\": [ {\"id\": 1, \"name\": \"Shop\"";
    } else {
      json doc = json::parse(std::ifstream(shop));
      edit(doc);
      std::ofstream(shop) << doc.dump();
    }
    engine::Resources::SetRoot(dir_.string());
    engine::Resources::ClearCache();
  }
  static json& Entries(json& doc, const char* component) {
    for (auto& o : doc["objects"])
      for (auto& c : o.value("components", json::array()))
        if (c["type"] == component)
          for (auto& c2 : o["components"])
            if (c2["type"] == component) return c2["fields"]["itemList"];
    throw std::runtime_error("no component");
  }
  fs::path dir_;
};

TEST_F(ShopContentTest, BadEntriesAreRefusedWithALineNamingTheFile) {
  WithShop([](json& doc) {
    json& guns = Entries(doc, "GunSelection");
    guns[2]["price"] = -5;
    guns[3]["index"] = 99;
    guns[4].erase("icon");
    json& characters = Entries(doc, "CharacterSelection");
    characters[4]["index"] = 1;
  });
  LoadLevel(1, 1000);
  EXPECT_EQ(log.Count("prefabs/ui/Shop: "), 4);
  EXPECT_TRUE(log.Contains("prefabs/ui/Shop: gun entry 2 is refused: its price -5 is negative"));
  EXPECT_TRUE(log.Contains("prefabs/ui/Shop: gun entry 3 is refused: its index 99 names no gun"));
  EXPECT_TRUE(log.Contains("prefabs/ui/Shop: gun entry 4 is refused: it has no icon"));
  EXPECT_TRUE(log.Contains(
      "prefabs/ui/Shop: character entry 4 is refused: its index 1 is another entry's"));
  OpenGuns();
  game::GunSelection& g = guns();
  EXPECT_TRUE(g.itemList[2].refused);
  EXPECT_FALSE(Shown(g.itemList[2].icon->gameObject()));
  // A refused entry cannot be chosen or bought; the others work.
  g.SelectGun(2);
  EXPECT_EQ(g.currentGunIndex, 0);
  g.SelectGun(5);
  g.UnlockGun();
  EXPECT_EQ(Int("Gun5"), 1);
  EXPECT_TRUE(Shown(g.itemList[5].icon->gameObject()));
}

TEST_F(ShopContentTest, AShopFileThatDoesNotLoadLeavesTheLevelPlayable) {
  WithShop({}, true);
  LoadLevel(1);
  EXPECT_EQ(log.Count("prefabs/ui/Shop"), 1);
  EXPECT_FALSE(engine::Object::FindObjectOfType<game::GunSelection>(true));
  ui().ShowShopMenu(true);
  RunFrames(1);
  ui().ShowShopMenu(false);
  gm().TapToPlay();
  EXPECT_TRUE(RunUntilSupply());
}

TEST_F(ShopContentTest, TheShippedShopSellsEachGunAtItsOwnPriceCheapestFirst) {
  LoadLevel(1);
  EXPECT_FALSE(log.Contains("refused"));
  OpenGuns();
  game::ShootController* sc = gm().player->shootController.get();
  const auto& items = guns().itemList;
  ASSERT_EQ(items.size(), sc->weaponsResource.size());
  for (size_t j = 0; j < items.size(); ++j) {
    EXPECT_EQ(items[j].index, static_cast<int>(j));
    EXPECT_EQ(items[j].price, sc->weaponsResource[j]->price) << j;
    if (j > 0) {
      EXPECT_GT(items[j].price, items[j - 1].price) << j;
    }
  }
  EXPECT_EQ(items[0].price, 0);
  OpenCharacters();
  EXPECT_EQ(characters().itemList.size(), gm().character.size());
  EXPECT_EQ(characters().itemList[0].price, 0);
}

}  // namespace
}  // namespace shop_test
