/*
 * Collects the state of the live shop objects into one JSON section. WriteShopReport finds the
 * shop, takes the selection component off each tab's panel and passes both through the same
 * WriteTab template, so the two selection classes must keep the same names for the members it
 * reads. Small helpers turn unset references into null objects or empty strings, which lets a
 * partly wired shop still be reported.
 */
#include "game/campaign/shop/ShopReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "game/campaign/hud/HudReport.h"
#include "game/campaign/shop/CharacterSelection.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/campaign/shop/ShopManager.h"
#include "game/hud/MainButton.h"
#include "game/localization/GameMultiLang.h"
#include "game/localization/RichTextTranslator.h"

namespace game {

namespace {
using nlohmann::ordered_json;

// Tests the whole parent chain: an object switched on under a hidden parent counts as not shown.
bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

ordered_json Element(const engine::Object* o) { return ReportElement(o); }

template <class T>
engine::Object* ObjectOf(const engine::Ref<T>& r) {
  return r ? r->gameObject() : nullptr;
}

std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : ""; }

// A null tab leaves out untouched, so its section comes out as JSON null rather than as an object
// with empty values.
template <class Tab>
void WriteTab(const Tab* tab, ordered_json& out) {
  if (!tab) return;
  // Made an array explicitly, so a tab without items reports [] and not null.
  ordered_json entries = ordered_json::array();
  for (const auto& item : tab->itemList) {
    ordered_json e = Element(ObjectOf(item.icon));
    e["selected"] = Shown(item.selectObject.get());
    e["refused"] = item.refused;
    entries.push_back(e);
  }
  out["entries"] = entries;
  out["preview"] = Element(ObjectOf(tab->previewIcon));
  out["equipButton"] = Element(tab->equipBtn.get());
  out["unlockButton"] = Element(ObjectOf(tab->unlockBtn));
  out["unlockUsable"] = tab->unlockBtn && tab->unlockBtn->interactable;
  out["equipText"] = TextOf(tab->equipText);
  out["priceText"] = TextOf(tab->priceText);
  // The help line under the entries: its rectangle and how many lines it wrapped into.
  for (auto* r : tab->gameObject()->template GetComponentsInChildren<RichTextTranslator>()) {
    // The keys are overwritten on each pass, so with several translators the last one that has a
    // target is reported; with none, the help keys are absent.
    if (engine::ui::Text* t = r->target()) {
      out["help"] = Element(t->gameObject());
      out["helpText"] = t->text;
      out["helpLines"] = t->layout().lineCount;
    }
  }
}
}  // namespace

void WriteShopReport(ordered_json& report) {
  // The true argument includes inactive objects, so a closed shop is still reported, with "shown"
  // false. With no shop at all, the report gets no "shop" key.
  ShopManager* shop = engine::Object::FindObjectOfType<ShopManager>(true);
  if (!shop) return;
  ordered_json s;
  s["language"] = GameMultiLang::GetStringLanguageByEnum(GameMultiLang::CurrentLanguage());
  s["shown"] = Shown(shop->gameObject());
  // "guns" is also the answer when neither tab is visible, as in a closed shop, so read it
  // together with "shown".
  s["tab"] = Shown(shop->characterSelectionPanel.get()) ? "characters" : "guns";
  s["videoButton"] = TextOf(shop->wachVideo);
  // Looked up on the panel because ShopManager::gunSelection() is filled only in Start and would
  // be null for a shop that has not started yet.
  auto* guns =
      shop->gunSelectionPanel ? shop->gunSelectionPanel->GetComponent<GunSelection>() : nullptr;
  auto* characters = shop->characterSelectionPanel
                         ? shop->characterSelectionPanel->GetComponent<CharacterSelection>()
                         : nullptr;
  ordered_json g, c;
  WriteTab(guns, g);
  if (guns) {
    g["slotText"] = TextOf(guns->slotText);
    g["damageText"] = TextOf(guns->damageText);
    g["speedText"] = TextOf(guns->speedText);
  }
  WriteTab(characters, c);
  s["guns"] = g;
  s["characters"] = c;
  report["shop"] = s;
}

}  // namespace game
