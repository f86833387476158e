/*
 * Waits until the main menu exists, then opens one named screen, once, after a delay.
 */
#include "game/menu/MenuScreenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/menu/MainManuCanvas.h"

namespace game {

void MenuScreenFixture::Update() {
  MainManuCanvas* menu = MainManuCanvas::Instance.get();
  if (done_ || !menu) return;
  // Unscaled time keeps the delay running even at time scale 0. It is counted only while a menu
  // instance exists.
  elapsed_ += engine::Time::unscaledDeltaTime;
  if (elapsed_ < delay) return;
  done_ = true;
  if (screen == "hunterLocked")
    menu->ShowPupUpHunterMode();
  else if (screen == "islandLocked")
    menu->ShowPupUpIslandMode();
  else if (screen == "settings")
    menu->OnSettingButton();
  else if (screen == "moreGames")
    menu->OnMoreGameButton();
  else if (screen == "rate" && menu->ratePupUp)
    menu->ratePupUp->SetActive(true);
  else if (screen != "main")
    engine::Log::Error("MenuScreenFixture: unknown screen '" + screen + "'");
}

}  // namespace game
