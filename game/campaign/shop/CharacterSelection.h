#pragma once
// The characters tab of the shop: one entry per playable character of the level, a preview,
// the price and buy button of a character not owned, and the equip button that makes the
// selected character the one that runs. Owned and equipped flags live in the settings store
// ("Character<i>", "CharacterEquip<i>"); "CharacterSlelectedIndex" names the one played, and
// exactly that one is marked equipped. The starting character (entry 0) is free.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/shop/ShopItem.h"

namespace game {

class MainButton;

class CharacterSelection : public engine::Component {
 public:
  using ShopItem = ShopEntry<kCharacterKey, kCharacterEquipKey>;
  static constexpr const char* kSelectedKey = "CharacterSlelectedIndex";

  std::vector<ShopItem> itemList;
  engine::Ref<engine::Object> equipBtn;
  engine::Ref<MainButton> unlockBtn;
  engine::Ref<engine::ui::Text> equipText;
  engine::Ref<engine::ui::Text> priceText;
  engine::Ref<engine::ui::UiImage> previewIcon;  // the selected character, large
  int currentCharacterIndex = 0;                 // list position of the selected character
  int lastCharacterIndex = 0;                    // list position of the one played

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  void SelectCharacter(int index);
  // Buys the selected character (once, with the coins for it); it is played once equipped.
  void UnlockCharacter();
  // Makes the selected, owned character the one played.
  void EquipCharacter();
  void LoadShopUI();
  static std::string GetEquipString();
  static std::string GetEquipedString();

 private:
  ShopItem* Selected();
  void ShowEquip(bool equipped);
  // The played character as the level plays it: "CharacterSlelectedIndex" when it names an
  // entry, else the first.
  int PlayedPosition() const;
};

}  // namespace game
