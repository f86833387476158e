/*
 * Builds the shop from its template when the component awakes, and keeps bad content out of it.
 * The order matters: the objects are built asleep, the entries of both tabs are checked and the
 * bad ones marked refused, and only then are the objects woken, so the tabs' Start methods already
 * see the marks. A failed build ends in one log line and an empty panel. The characters tab is
 * finally handed to the UI manager, which has no link to it until then.
 */
#include "game/campaign/shop/ShopContent.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/UIManager.h"
#include "game/campaign/shop/CharacterSelection.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/campaign/shop/ShopManager.h"

namespace game {

namespace {

// The first failing test supplies the reason, so each refused entry gives one line. The index is
// compared with the level's count, but the icon is looked up by list position, as the tabs do when
// they load their pictures.
template <class Item, class IconAt>
void CheckEntries(std::vector<Item>& items, const char* what, int count, IconAt iconAt,
                  std::vector<std::string>& problems) {
  std::set<int> seen;
  for (size_t j = 0; j < items.size(); ++j) {
    Item& item = items[j];
    std::string why;
    if (item.price < 0)
      why = "its price " + std::to_string(item.price) + " is negative";
    else if (item.index < 0 || (count >= 0 && item.index >= count))
      why = "its index " + std::to_string(item.index) + " names no " + what + " (there are " +
            std::to_string(count) + ")";
    else if (seen.count(item.index))
      why = "its index " + std::to_string(item.index) + " is another entry's";
    else if (!item.icon || !item.selectObject)
      why = "it has no icon or no highlight to show";
    else if (!iconAt(static_cast<int>(j)))
      why = "the level has no icon for it";
    if (why.empty()) {
      // Only accepted entries claim their index: if entry 1 is refused for its price, entry 2 may
      // still use the same index.
      seen.insert(item.index);
      continue;
    }
    item.refused = true;
    problems.push_back(std::string(what) + " entry " + std::to_string(j) + " is refused: " + why);
    // Its button goes with it.
    engine::Object* cell = item.icon ? item.icon->gameObject() : item.selectObject.get();
    // The picture or highlight is taken to sit directly inside its button, so the parent is
    // hidden; without a parent the object itself is.
    if (cell && cell->transform.parent()) cell = cell->transform.parent()->gameObject();
    if (cell) cell->SetActive(false);
  }
}

}  // namespace

std::vector<std::string> ShopContent::Check(GunSelection* guns, CharacterSelection* characters) {
  std::vector<std::string> problems;
  GameManager* gm = GameManager::Instance.get();
  if (guns) {
    int count = GunSelection::WeaponCount();
    CheckEntries(
        guns->itemList, "gun", count,
        [gm](int j) {
          return gm && j < static_cast<int>(gm->gunIconList.size()) &&
                 gm->gunIconList[static_cast<size_t>(j)].get();
        },
        problems);
  }
  if (characters) {
    // -1 switches off the upper limit on the index, but without a game manager the icon test
    // fails, so the entries are refused all the same.
    int count = gm ? static_cast<int>(gm->character.size()) : -1;
    CheckEntries(
        characters->itemList, "character", count,
        [gm](int j) {
          return gm && j < static_cast<int>(gm->character.size()) &&
                 gm->character[static_cast<size_t>(j)].icon.get();
        },
        problems);
  }
  return problems;
}

void ShopContent::Awake() {
  // A file that does not load has been logged by the loader, naming it; the panel stays empty.
  const engine::Template* t = shop.get();
  if (!t) return;
  engine::Object* place = content ? content.get() : gameObject();
  std::vector<std::string> errors;
  std::vector<engine::Object*> objects =
      engine::BuildDocument(*t, gameObject()->scene(), &place->transform, errors);
  if (objects.empty()) {
    // Only the first error is written out: three errors give the first one followed by "(and 2
    // more)".
    std::string more =
        errors.size() > 1 ? " (and " + std::to_string(errors.size() - 1) + " more)" : "";
    engine::Log::Error(shop.path() + ": the shop is refused, its panel stays empty: " +
                       (errors.empty() ? std::string("no objects") : errors.front()) + more);
    return;
  }
  GunSelection* guns = nullptr;
  CharacterSelection* characters = nullptr;
  for (engine::Object* o : objects) {
    if (!guns) guns = o->GetComponent<GunSelection>();
    if (!characters) characters = o->GetComponent<CharacterSelection>();
    // An object counts as top level when it has no parent or hangs directly under the chosen
    // place; if there are several, the last one becomes the root.
    if (!o->transform.parent() || o->transform.parent() == &place->transform) root_ = o;
  }
  // Checked before anything of the shop wakes, so no refused entry is ever shown.
  for (const std::string& p : Check(guns, characters)) engine::Log::Error(shop.path() + ": " + p);
  engine::WakeObjects(objects);
  if (UIManager* ui = UIManager::Instance.get())
    if (characters) ui->characterSelectionPanel = characters->gameObject();
}

}  // namespace game
