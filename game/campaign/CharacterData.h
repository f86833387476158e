#pragma once
// One playable character of the campaign scene: its object (with the player components) and the
// icon the HUD shows for it. Set up in the scene, not saved.
#include "engine/content/Asset.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace game {

struct CharacterData {
  engine::Ref<engine::Object> characterObject;
  engine::Asset<engine::ui::Sprite> icon;
  void Fields(engine::FieldVisitor& v) {
    v("characterObject", characterObject);
    v("icon", icon);
  }
};

}  // namespace game
