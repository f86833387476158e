/*
 * Runs a short sequence from Update: the first step opens the shop and picks the tab, a later
 * frame selects the entry. step_ goes from 0 to 1 to 2 and the fixture then stays idle. Nothing
 * happens until the UIManager exists and the delay has passed.
 */
#include "game/campaign/shop/ShopScreenFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/campaign/hud/UIManager.h"
#include "game/campaign/shop/CharacterSelection.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/campaign/shop/ShopManager.h"

namespace game {

void ShopScreenFixture::Fields(engine::FieldVisitor& v) {
  v("screen", screen);
  v("select", select);
  v("delay", delay);
}

void ShopScreenFixture::Update() {
  // Unscaled time keeps the delay running even at a time scale of 0.
  elapsed_ += engine::Time::unscaledDeltaTime;
  UIManager* ui = UIManager::Instance.get();
  if (step_ >= 2 || !ui || elapsed_ < delay) return;
  if (step_ == 0) {
    ui->ShowShopMenu(true);
    if (auto* shop = engine::Object::FindObjectOfType<ShopManager>()) {
      if (screen == "characters")
        shop->OnCharacterSelectionBtn();
      else
        shop->OnGunSelectionBtn();
    }
    step_ = 1;
    return;
  }
  // A frame later the tab has started: show the entry asked for.
  if (screen == "characters") {
    if (auto* c = engine::Object::FindObjectOfType<CharacterSelection>())
      c->SelectCharacter(select);
  } else if (auto* g = engine::Object::FindObjectOfType<GunSelection>()) {
    g->SelectGun(select);
  }
  // Advances even if no selection component was found, so the selection is tried once only.
  step_ = 2;
}

}  // namespace game
