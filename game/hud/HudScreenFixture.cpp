/*
 * Drives the game to a named screen through a small step machine. Step 0 acts on the name, step 1
 * waits for the supply state, step 2 lets the fight run, and step 3 is the end.
 */
#include "game/hud/HudScreenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/campaign/GameManager.h"
#include "game/hud/GameMenu.h"
#include "game/hud/UIManager.h"

namespace game {

void HudScreenFixture::Fields(engine::FieldVisitor& v) {
  v("screen", screen);
  v("delay", delay);
  v("timeout", timeout);
}

void HudScreenFixture::Update() {
  // Unscaled time keeps the count running while the game is paused.
  elapsed_ += engine::Time::unscaledDeltaTime;
  GameManager* gm = GameManager::Instance.get();
  UIManager* ui = UIManager::Instance.get();
  if (step_ >= 3 || !gm || !ui || elapsed_ < delay) return;
  bool toCover = screen == "fight" || screen == "supply" || screen == "pause";
  if (step_ == 0) {
    step_ = 1;
    if (screen == "win") {
      gm->GameWin();
      step_ = 3;
    } else if (screen == "lose") {
      gm->GameOver();
      step_ = 3;
    } else if (toCover) {
      gm->TapToPlay();
    } else {
      step_ = 3;
    }
    return;
  }
  if (step_ == 1) {
    if (gm->currentGameState != GameManager::GAME_STATE::SUPPLY) {
      // The timeout starts after the delay: 2 and 10 give up past 12 seconds.
      if (elapsed_ > delay + timeout) {
        engine::Log::Error("HudScreenFixture: the player never reached a cover point");
        step_ = 3;
      }
      return;
    }
    step_ = 2;
    if (screen == "supply")
      step_ = 3;
    else if (ui->gameMenu)
      ui->gameMenu->ShowSupply(false);
    // The delay check above applies again from zero, so the fight runs until both delay and 1.5
    // seconds have passed.
    elapsed_ = 0;
    return;
  }
  // Fighting: let the enemies come, then pause if asked.
  if (elapsed_ < 1.5f) return;
  if (screen == "pause") ui->OnPauseButton();
  step_ = 3;
}

}  // namespace game
