// The characters tab: the free starting character, buying, equipping, and the case of buying
// one character and then equipping the one already in play: the store, the tab and the level
// agree on who runs.
#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/campaign/Player.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/hud/MainButton.h"
#include "tests/game/campaign/shop/ShopFixture.h"

namespace shop_test {
namespace {

class CharacterShopTest : public ShopTest {
 protected:
  engine::Object* Body(int i) {
    return gm().character[static_cast<size_t>(i)].characterObject.get();
  }
  // The store, the tab and the level all name character i as the one played.
  void ExpectPlayed(int i) {
    EXPECT_EQ(Int("CharacterSlelectedIndex"), i);
    for (int j = 0; j < static_cast<int>(gm().character.size()); ++j) {
      EXPECT_EQ(Int("CharacterEquip" + std::to_string(j)), j == i ? 1 : 0) << j;
      EXPECT_EQ(Body(j)->activeSelf(), j == i) << j;
    }
    EXPECT_EQ(gm().player->gameObject(), Body(i));
    EXPECT_EQ(ui().gameMenu->playerCharacterIcon->sprite.path(),
              gm().character[static_cast<size_t>(i)].icon.path());
  }
};

TEST_F(CharacterShopTest, AFreshInstallOwnsAndPlaysTheStartingCharacter) {
  LoadLevel(1);
  OpenCharacters();
  game::CharacterSelection& c = characters();
  EXPECT_EQ(c.currentCharacterIndex, 0);
  EXPECT_EQ(Int("Character0"), 1);
  EXPECT_EQ(c.equipText->text, "EQUIPED");
  EXPECT_FALSE(Shown(c.unlockBtn->gameObject()));
  ExpectPlayed(0);
  // Owning it is no purchase: no "Buy Character" at every level start.
  LoadLevel(2);
  OpenCharacters();
  EXPECT_TRUE(Purchases("Buy Character").empty());
}

TEST_F(CharacterShopTest, BuyingThenEquippingMakesTheBoughtOneRun) {
  LoadLevel(1, 1000);
  OpenCharacters();
  game::CharacterSelection& c = characters();
  c.SelectCharacter(2);
  int price = c.itemList[2].price;
  EXPECT_TRUE(Shown(c.unlockBtn->gameObject()));
  EXPECT_TRUE(c.unlockBtn->interactable);
  EXPECT_EQ(c.priceText->text, std::to_string(price));
  c.UnlockCharacter();
  c.UnlockCharacter();
  EXPECT_EQ(Record().GetCoin(), 1000 - price);
  EXPECT_EQ(Purchases("Buy Character"), std::vector<std::string>{"2"});
  EXPECT_EQ(c.equipText->text, "EQUIP");
  // Bought, not yet played.
  ExpectPlayed(0);
  c.EquipCharacter();
  EXPECT_EQ(c.equipText->text, "EQUIPED");
  ExpectPlayed(2);
  // And it is the one that runs in the next level.
  LoadLevel(2, Record().GetCoin());
  ExpectPlayed(2);
  gm().TapToPlay();
  engine::Vec3 from = Body(2)->transform.position();
  RunSeconds(1);
  EXPECT_GT(glm::length(Body(2)->transform.position() - from), 1.0f);
}

TEST_F(CharacterShopTest, BuyingOneAndEquippingTheOneInPlayKeepsTheOneInPlay) {
  LoadLevel(1, 1000);
  OpenCharacters();
  game::CharacterSelection& c = characters();
  c.SelectCharacter(3);
  c.UnlockCharacter();
  c.SelectCharacter(0);
  EXPECT_EQ(c.equipText->text, "EQUIPED");
  c.EquipCharacter();
  EXPECT_EQ(c.equipText->text, "EQUIPED");
  ExpectPlayed(0);
  c.SelectCharacter(3);
  EXPECT_EQ(c.equipText->text, "EQUIP");
  c.EquipCharacter();
  ExpectPlayed(3);
  // And back again.
  c.SelectCharacter(0);
  c.EquipCharacter();
  ExpectPlayed(0);
}

TEST_F(CharacterShopTest, ACharacterNotOwnedCannotBeEquippedNorBoughtWithoutTheCoins) {
  LoadLevel(1, 100);
  OpenCharacters();
  game::CharacterSelection& c = characters();
  c.SelectCharacter(4);
  EXPECT_FALSE(c.unlockBtn->interactable);
  c.UnlockCharacter();
  c.EquipCharacter();
  EXPECT_EQ(Int("Character4"), 0);
  EXPECT_EQ(Record().GetCoin(), 100);
  ExpectPlayed(0);
}

TEST_F(CharacterShopTest, MarksThatDisagreeWithThePlayedCharacterArePutRight) {
  // Two characters marked equipped, a third played.
  LoadLevel(1, 0,
            {{"Character1", 1},
             {"Character2", 1},
             {"CharacterEquip0", 1},
             {"CharacterEquip1", 1},
             {"CharacterSlelectedIndex", 2}});
  OpenCharacters();
  EXPECT_EQ(characters().currentCharacterIndex, 2);
  EXPECT_EQ(characters().equipText->text, "EQUIPED");
  ExpectPlayed(2);
}

}  // namespace
}  // namespace shop_test
