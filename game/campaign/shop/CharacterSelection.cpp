/*
 * Runs the characters tab: tapping an entry selects it, and the buy and equip buttons then act on
 * that selection. Two list positions hold the state in memory, the selected entry and the one
 * played, while the owned and equipped flags are read from the settings store whenever they are
 * needed. Start takes both positions from the stored choice, so it has to run before the buttons
 * are used. Equipping moves the stored flags, the visible character object, the game manager's
 * player and the stored choice together.
 */
#include "game/campaign/shop/CharacterSelection.h"

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/campaign/shop/ShopCommon.h"
#include "game/campaign/shop/ShopText.h"
#include "game/hud/MainButton.h"
#include "game/localization/GameMultiLang.h"

namespace game {

using shop::Show;

namespace {
// Null stands for a missing game manager, a position outside the level's list and an entry without
// an object alike, so one test covers them.
engine::Object* CharacterObject(int position) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || position < 0 || position >= static_cast<int>(gm->character.size())) return nullptr;
  return gm->character[static_cast<size_t>(position)].characterObject.get();
}
}  // namespace

void CharacterSelection::Fields(engine::FieldVisitor& v) {
  v("itemList", itemList);
  v("equipBtn", equipBtn);
  v("unlockBtn", unlockBtn);
  v("equipText", equipText);
  v("priceText", priceText);
  v("previewIcon", previewIcon);
  v("currentCharacterIndex", currentCharacterIndex);
  v("lastCharacterIndex", lastCharacterIndex);
}

// Null when the position names no entry, as with position 0 of an empty list; the buttons then do
// nothing.
CharacterSelection::ShopItem* CharacterSelection::Selected() {
  if (currentCharacterIndex < 0 || currentCharacterIndex >= static_cast<int>(itemList.size()))
    return nullptr;
  return &itemList[static_cast<size_t>(currentCharacterIndex)];
}

// With three entries, a stored 5 gives 0, and so does a stored position whose entry was refused.
// That 0 is not checked in turn: for an empty list it names nothing, and SelectCharacter turns it
// away.
int CharacterSelection::PlayedPosition() const {
  int stored = engine::Settings::GetInt(kSelectedKey, 0);
  if (stored < 0 || stored >= static_cast<int>(itemList.size()) ||
      itemList[static_cast<size_t>(stored)].refused)
    return 0;
  return stored;
}

void CharacterSelection::Start() {
  currentCharacterIndex = PlayedPosition();
  LoadShopUI();
  // The starting character is free: owned from the first start (without counting as a
  // purchase each time a level starts).
  if (!itemList.empty() && itemList[0].Unlock() != 1) itemList[0].SetUnlock(1);
  // Exactly the character played is marked equipped, so the tab shows what runs.
  for (size_t j = 0; j < itemList.size(); ++j) {
    // With three entries and position 1 played, the wanted flags are 0, 1, 0. Writing only on a
    // difference leaves the store untouched when it already agrees.
    int want = static_cast<int>(j) == currentCharacterIndex ? 1 : 0;
    if (itemList[j].Equip() != want) itemList[j].SetEquip(want);
  }
  lastCharacterIndex = currentCharacterIndex;
  SelectCharacter(currentCharacterIndex);
  if (equipText) equipText->SetFont(GameMultiLang::CurrentFont());
}

void CharacterSelection::LoadShopUI() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  for (size_t j = 0; j < itemList.size(); ++j)
    if (itemList[j].icon && j < gm->character.size())
      itemList[j].icon->sprite = gm->character[j].icon;
}

// The buy and equip buttons are alternatives, so showing one hides the other. SelectCharacter does
// the reverse for a character not owned.
void CharacterSelection::ShowEquip(bool equipped) {
  if (unlockBtn) unlockBtn->gameObject()->SetActive(false);
  Show(equipBtn, true);
  if (equipText) equipText->text = equipped ? GetEquipedString() : GetEquipString();
}

void CharacterSelection::SelectCharacter(int index) {
  // Tested before any highlight is cleared, so a bad index leaves the previous selection as it
  // was.
  if (index < 0 || index >= static_cast<int>(itemList.size()) ||
      itemList[static_cast<size_t>(index)].refused) {
    engine::Log::Warning("CharacterSelection: no character entry " + std::to_string(index));
    return;
  }
  for (const ShopItem& item : itemList) Show(item.selectObject, false);
  currentCharacterIndex = index;
  ShopItem& item = itemList[static_cast<size_t>(index)];
  Show(item.selectObject, true);
  // The preview copies the entry's own picture, which is why Start calls LoadShopUI before it
  // selects.
  if (previewIcon && item.icon) previewIcon->sprite = item.icon->sprite;
  if (item.Unlock() != 1) {
    if (unlockBtn) {
      unlockBtn->gameObject()->SetActive(true);
      // A balance equal to the price is enough: 500 coins buy an entry priced 500, while 499 leave
      // the button visible but disabled. This is worked out at selection only, so UnlockCharacter
      // compares again.
      unlockBtn->interactable = shop::Coins() >= item.price;
    }
    Show(equipBtn, false);
    if (priceText) priceText->text = std::to_string(item.price);
    return;
  }
  ShowEquip(item.Equip() == 1);
  if (item.Equip() == 1) lastCharacterIndex = index;
}

void CharacterSelection::UnlockCharacter() {
  ShopItem* item = Selected();
  if (!item || item->refused || item->Unlock() == 1) return;
  if (shop::Coins() < item->price) return;
  item->SetUnlock(1);
  // A free character skips Pay, and with it the save of the coin record that Pay makes.
  if (item->price != 0) shop::Pay(item->price);
  // Bought, not yet played: the one in play keeps its mark until this one is equipped.
  ShowEquip(item->Equip() == 1);
  shop::Analytics("Buy Character", currentCharacterIndex);
}

void CharacterSelection::EquipCharacter() {
  ShopItem* item = Selected();
  if (!item || item->refused || item->Unlock() != 1) return;
  // Already the one played (also after buying another one): nothing changes.
  if (currentCharacterIndex == lastCharacterIndex || item->Equip() == 1) {
    item->SetEquip(1);
    ShowEquip(true);
    return;
  }
  // The case of old and new being the same entry has returned above; here it would have its mark
  // set and then cleared again.
  item->SetEquip(1);
  if (lastCharacterIndex >= 0 && lastCharacterIndex < static_cast<int>(itemList.size())) {
    const ShopItem& last = itemList[static_cast<size_t>(lastCharacterIndex)];
    last.SetEquip(0);
    engine::Log::Info(last.EquipKey() + " " + std::to_string(last.Equip()));
  }
  if (equipText) equipText->text = GetEquipedString();
  if (engine::Object* o = CharacterObject(currentCharacterIndex)) o->SetActive(true);
  // lastCharacterIndex must still name the old character here, so it is updated only afterwards.
  // Going from 0 to 2 shows object 2, hides object 0, and then makes 2 the last one.
  if (engine::Object* o = CharacterObject(lastCharacterIndex)) o->SetActive(false);
  if (GameManager::Instance) GameManager::Instance->SetPlayer(currentCharacterIndex);
  lastCharacterIndex = currentCharacterIndex;
  // Stored as a list position, not as the entry's index, because PlayedPosition reads it back as a
  // position.
  engine::Settings::SetInt(kSelectedKey, currentCharacterIndex);
  if (UIManager::Instance && UIManager::Instance->gameMenu)
    UIManager::Instance->gameMenu->SetPlayerCharacterIcon();
}

std::string CharacterSelection::GetEquipString() { return shop::EquipText(); }
std::string CharacterSelection::GetEquipedString() { return shop::EquipedText(); }

}  // namespace game
