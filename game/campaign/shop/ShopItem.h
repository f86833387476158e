#pragma once
// One entry of a shop tab: its highlight frame, its picture, its price and the index that names
// it in the settings store ("<owned prefix><index>", "<equip prefix><index>"). GunSelection and
// CharacterSelection each nest one, with their own key prefixes.
#include <string>

#include "engine/content/Settings.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace game {

template <const char* OwnedPrefix, const char* EquipPrefix>
struct ShopEntry {
  engine::Ref<engine::Object> selectObject;
  engine::Ref<engine::ui::UiImage> icon;
  int price = 0;
  int index = 0;
  // Left out of the shop when its content was refused (see ShopContent); not saved.
  bool refused = false;

  // 1 when owned.
  int Unlock() const { return engine::Settings::GetInt(OwnedKey(), 0); }
  void SetUnlock(int v) const { engine::Settings::SetInt(OwnedKey(), v); }
  // 1 when carried (a gun) or played (a character).
  int Equip() const { return engine::Settings::GetInt(EquipKey(), 0); }
  void SetEquip(int v) const { engine::Settings::SetInt(EquipKey(), v); }
  std::string OwnedKey() const { return OwnedPrefix + std::to_string(index); }
  std::string EquipKey() const { return EquipPrefix + std::to_string(index); }

  void Fields(engine::FieldVisitor& v) {
    v("selectObject", selectObject);
    v("icon", icon);
    v("price", price);
    v("index", index);
  }
};

inline constexpr char kGunKey[] = "Gun";
inline constexpr char kGunEquipKey[] = "GunEquip";
inline constexpr char kCharacterKey[] = "Character";
inline constexpr char kCharacterEquipKey[] = "CharacterEquip";

}  // namespace game
