#pragma once
// The guns tab of the shop: one entry per gun of the character's gun list, a preview with the
// gun's damage and speed, the price and buy button of a gun not owned, the equip button that
// carries a gun into the level or puts it back, and the "N/4" count of carried guns.
// Owned and carried flags live in the settings store ("Gun<i>", "GunEquip<i>"), the carried
// guns in "Slot0".."Slot3"; the starting gun (entry 0) is always owned and always in slot 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/shop/ShopItem.h"

namespace game {

class MainButton;
class WeaponPlayer;

class GunSelection : public engine::Component {
 public:
  using ShopItem = ShopEntry<kGunKey, kGunEquipKey>;
  static constexpr int kSlots = 4;

  std::vector<ShopItem> itemList;
  engine::Ref<engine::Object> equipBtn;
  engine::Ref<MainButton> unlockBtn;
  engine::Ref<engine::ui::Text> equipText;
  engine::Ref<engine::ui::Text> priceText;
  engine::Ref<engine::ui::Text> slotText;
  engine::Ref<engine::ui::Text> damageText;
  engine::Ref<engine::ui::Text> speedText;
  engine::Ref<engine::ui::UiImage> previewIcon;  // the selected gun, large
  int currentGunIndex = 0;                       // list position of the selected gun
  std::vector<int> gunSlotData;                  // gun indexes carried, in slot order

  // Loads the carried guns, the entries' icons, and selects the starting gun. The level's
  // characters are built by then, so the stats are there to show.
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  void SelectGun(int index);
  // Buys the selected gun: once, and only with the coins for it.
  void UnlockGun();
  // Carries the selected gun, or puts it back (the starting gun stays).
  void EquipGun();
  // Carries the selected gun without toggling (and stores it, so the level gets it too).
  void ForceEquip();

  void LoadSupply();
  void LoadSlotData();
  void LoadShopUI();
  void SaveSlot();
  int CheckRemainSlotGun() const { return kSlots - static_cast<int>(gunSlotData.size()); }
  void UpdateGunSlotText();
  static std::string GetEquipString();
  static std::string GetEquipedString();

  // The gun at a list position in the character's gun list (stats), or null.
  static WeaponPlayer* WeaponAt(int position);
  static int WeaponCount();
  bool Carried(int gunIndex) const;

 private:
  void ShowEquip(bool equipped);
  ShopItem* Selected();
};

}  // namespace game
