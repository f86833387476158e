#pragma once
// Builds the shop's template into the level's screen. The shop is built from its own template
// (prefabs/ui/Shop) when the level's screen is created, apart from the HUD, so a broken shop
// file costs the shop and not the level: a template that does not load leaves the panel empty
// with a log line, and an entry whose content is wrong (a negative price, an index naming no
// gun or character, two entries with one index, no icon) is refused with one line naming the
// file and left out of the shop.
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class GunSelection;
class CharacterSelection;

class ShopContent : public engine::Component {
 public:
  engine::Prefab shop;
  // Where the shop goes (the shop box, hidden until opened; its parts wake when first shown);
  // none: this object.
  engine::Ref<engine::Object> content;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override {
    v("shop", shop);
    v("content", content);
  }
  engine::Object* root() const { return root_.get(); }

  // Problems of the two tabs' entries, one line each ("gun entry 2: ..."), marking each bad
  // entry refused. gunCount and characterCount are the level's; icons are checked against the
  // level's gun icons and character icons.
  static std::vector<std::string> Check(GunSelection* guns, CharacterSelection* characters);

 private:
  engine::Ref<engine::Object> root_;
};

}  // namespace game
