/*
 * Runs the guns tab, where a selected gun can be bought and then carried in one of a few slots.
 * The list of carried gun indexes is the authority: it is loaded first, the stored equip flags are
 * corrected to match it, and each change to it is saved at once. Selection and the stats work by
 * list position, while the slots and the stored flags work by the entry's index, so the two must
 * not be mixed. Gun stats are read from the shoot controller of a character in the level.
 */
#include "game/campaign/shop/GunSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/GunSlots.h"
#include "game/campaign/Player.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/WeaponPlayer.h"
#include "game/campaign/shop/ShopCommon.h"
#include "game/campaign/shop/ShopText.h"
#include "game/hud/MainButton.h"
#include "game/localization/GameMultiLang.h"
#include "game/save/SaveLoadSystem.h"

namespace game {

using shop::Show;

namespace {
// Prefers the current player's controller, then the first character object that has one. Null
// means that no gun list can be reached yet, and the callers handle that.
ShootController* Guns() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return nullptr;
  if (gm->player && gm->player->shootController) return gm->player->shootController.get();
  // Before the level has set its player: every character carries the same guns.
  for (const CharacterData& c : gm->character)
    if (c.characterObject)
      if (auto* sc = c.characterObject->GetComponent<ShootController>()) return sc;
  return nullptr;
}
}  // namespace

void GunSelection::Fields(engine::FieldVisitor& v) {
  v("itemList", itemList);
  v("equipBtn", equipBtn);
  v("unlockBtn", unlockBtn);
  v("equipText", equipText);
  v("priceText", priceText);
  v("slotText", slotText);
  v("damageText", damageText);
  v("speedText", speedText);
  v("previewIcon", previewIcon);
  v("currentGunIndex", currentGunIndex);
}

WeaponPlayer* GunSelection::WeaponAt(int position) {
  ShootController* sc = Guns();
  if (!sc || position < 0 || position >= static_cast<int>(sc->weaponsResource.size()))
    return nullptr;
  return sc->weaponsResource[static_cast<size_t>(position)].get();
}

// -1 means that the gun list is unknown, which differs from 0 for an empty one: ShopContent's
// entry check applies its upper limit only to counts of 0 or more.
int GunSelection::WeaponCount() {
  ShootController* sc = Guns();
  return sc ? static_cast<int>(sc->weaponsResource.size()) : -1;
}

// Expects an entry's index, not its place in the list.
bool GunSelection::Carried(int gunIndex) const {
  return std::find(gunSlotData.begin(), gunSlotData.end(), gunIndex) != gunSlotData.end();
}

GunSelection::ShopItem* GunSelection::Selected() {
  if (currentGunIndex < 0 || currentGunIndex >= static_cast<int>(itemList.size())) return nullptr;
  return &itemList[static_cast<size_t>(currentGunIndex)];
}

void GunSelection::Start() {
  currentGunIndex = 0;
  // The slots come first because they correct the equip flags that SelectGun shows, and the icons
  // come next because the preview copies one of them.
  LoadSupply();
  LoadShopUI();
  // The first entry the shop kept (the starting gun unless its entry was refused).
  int first = 0;
  while (first < static_cast<int>(itemList.size()) && itemList[static_cast<size_t>(first)].refused)
    ++first;
  // If every entry was refused, first equals the list size; SelectGun then logs a warning and
  // selects nothing.
  SelectGun(first);
  UpdateGunSlotText();
  if (equipText) equipText->SetFont(GameMultiLang::CurrentFont());
}

void GunSelection::LoadSupply() { LoadSlotData(); }

void GunSelection::LoadSlotData() {
  gunSlotData = LoadGunSlots(WeaponCount());
  // The slots are what the level carries: a carried flag that disagrees with them (a store
  // written half-way, or by hand) is put right, so the shop shows what the level will get.
  for (const ShopItem& item : itemList) {
    // The starting gun's flag is left alone, since SelectGun shows position 0 as carried without
    // reading it.
    if (item.index == 0) continue;
    // With slots 0 and 2, a flag of 1 on gun 1 becomes 0 and a flag of 0 on gun 2 becomes 1.
    int carried = Carried(item.index) ? 1 : 0;
    if (item.Equip() != carried) {
      engine::Log::Warning(item.EquipKey() + " said " + std::to_string(item.Equip()) +
                           " against the slots; now " + std::to_string(carried));
      item.SetEquip(carried);
    }
  }
}

void GunSelection::LoadShopUI() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  for (size_t j = 0; j < itemList.size(); ++j)
    if (itemList[j].icon && j < gm->gunIconList.size())
      itemList[j].icon->sprite = gm->gunIconList[j];
}

void GunSelection::ShowEquip(bool equipped) {
  if (unlockBtn) unlockBtn->gameObject()->SetActive(false);
  Show(equipBtn, true);
  if (equipText) equipText->text = equipped ? GetEquipedString() : GetEquipString();
}

void GunSelection::SelectGun(int index) {
  // A refused or unknown entry returns before anything on screen changes, so the earlier selection
  // stays valid.
  if (index < 0 || index >= static_cast<int>(itemList.size()) ||
      itemList[static_cast<size_t>(index)].refused) {
    engine::Log::Warning("GunSelection: no gun entry " + std::to_string(index));
    return;
  }
  for (const ShopItem& item : itemList) Show(item.selectObject, false);
  currentGunIndex = index;
  ShopItem& item = itemList[static_cast<size_t>(index)];
  Show(item.selectObject, true);
  if (previewIcon && item.icon) previewIcon->sprite = item.icon->sprite;

  if (index == 0 || item.Unlock() == 1) {
    // The starting gun is carried whatever the keys say.
    ShowEquip(index == 0 || item.Equip() == 1);
  } else {
    if (unlockBtn) {
      unlockBtn->gameObject()->SetActive(true);
      // Only a snapshot of the balance at selection; UnlockGun compares again before it takes any
      // coins.
      unlockBtn->interactable = shop::Coins() >= item.price;
    }
    Show(equipBtn, false);
    if (priceText) priceText->text = std::to_string(item.price);
  }

  // Stats are shown for guns not owned as well. When no gun is found at this position, the texts
  // keep their previous values.
  if (WeaponPlayer* w = WeaponAt(index)) {
    if (damageText) damageText->text = shop::Shortest(w->damage);
    // The speed figure is ten times the shoot rate, so a rate of 0.5 is shown as 5.
    if (speedText) speedText->text = shop::Shortest(w->shootRate * 10);
  }
}

void GunSelection::UnlockGun() {
  ShopItem* item = Selected();
  if (!item || item->refused) return;
  // Already owned (a second tap while the first one played): nothing to pay for.
  if (currentGunIndex == 0 || item->Unlock() == 1) return;
  if (shop::Coins() < item->price) return;
  item->SetUnlock(1);
  shop::Pay(item->price);
  // Buying takes no slot: the gun is carried only after a separate equip, so the label follows the
  // stored flag.
  ShowEquip(item->Equip() == 1);
  shop::Analytics("Buy Gun", currentGunIndex);
}

void GunSelection::EquipGun() {
  // Comes before the checks, so the level's current weapon index goes to 0 even when the tap
  // changes no slot.
  SaveLoadSystem::Instance()->Data->SetLevelCurrentWeponIndex(0);
  ShopItem* item = Selected();
  if (!item || item->refused) return;
  // The starting gun keeps slot 0; a gun not owned cannot be carried.
  if (currentGunIndex == 0 || item->Unlock() != 1) return;
  ShowEquip(Carried(item->index));
  // Works as a toggle. With slots 0, 2, 3, a tap on gun 2 leaves 0, 3, so gun 3 moves up one slot.
  // The find inside erase cannot miss, because Carried has just found the same index.
  if (Carried(item->index)) {
    item->SetEquip(0);
    if (equipText) equipText->text = GetEquipString();
    gunSlotData.erase(std::find(gunSlotData.begin(), gunSlotData.end(), item->index));
  } else if (CheckRemainSlotGun() > 0) {
    item->SetEquip(1);
    if (equipText) equipText->text = GetEquipedString();
    gunSlotData.push_back(item->index);
  }
  UpdateGunSlotText();
  SaveSlot();
}

void GunSelection::ForceEquip() {
  ShopItem* item = Selected();
  if (!item || item->refused) return;
  ShowEquip(Carried(item->index));
  // A gun already carried stays where it is, which makes repeated calls harmless; with all slots
  // taken nothing is added or saved.
  if (!Carried(item->index) && CheckRemainSlotGun() > 0) {
    if (equipText) equipText->text = GetEquipedString();
    gunSlotData.push_back(item->index);
    // Stored like any equip: what the screen calls carried is what the level carries.
    item->SetEquip(1);
    SaveSlot();
  }
  UpdateGunSlotText();
}

void GunSelection::SaveSlot() { SaveGunSlots(gunSlotData); }

void GunSelection::UpdateGunSlotText() {
  // The starting gun counts too when it is in the list, so slots 0 and 2 read "2/4".
  if (slotText) slotText->text = std::to_string(gunSlotData.size()) + "/" + std::to_string(kSlots);
}

std::string GunSelection::GetEquipString() { return shop::EquipText(); }
std::string GunSelection::GetEquipedString() { return shop::EquipedText(); }

}  // namespace game
