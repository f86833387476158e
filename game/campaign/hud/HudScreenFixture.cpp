#include "game/campaign/hud/HudScreenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"

namespace game {

void HudScreenFixture::Fields(engine::FieldVisitor& v) {
  v("screen", screen);
  v("delay", delay);
  v("timeout", timeout);
}

void HudScreenFixture::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime;
  GameManager* gm = GameManager::Instance.get();
  UIManager* ui = UIManager::Instance.get();
  if (step_ >= 3 || !gm || !ui || elapsed_ < delay) return;
  bool result = screen == "win" || screen == "lose";
  bool offer = screen == "offer" || screen == "video";
  if (step_ == 0) {
    if (screen == "levels") ui->ShowLevelSelection();
    step_ = screen == "start" || screen == "levels" ? 3 : 1;
    if (step_ == 1) gm->TapToPlay();
    elapsed_ = 0;
    return;
  }
  if (step_ == 1 && result) {
    // A moment of running first, as a level that ends early would.
    if (elapsed_ < 1) return;
    if (screen == "win")
      gm->GameWin();
    else
      gm->GameOver();
    step_ = 3;
    return;
  }
  if (step_ == 1) {
    if (gm->currentGameState != GameManager::GAME_STATE::SUPPLY) {
      if (elapsed_ > timeout) {
        engine::Log::Error("HudScreenFixture: the player never reached a cover point");
        step_ = 3;
      }
      return;
    }
    if (offer && ui->gameMenu) {
      // 50 coins do not buy the shield: the video offer opens.
      ui->gameMenu->OnGetShield();
      if (screen == "video") ui->gameMenu->OnVideoCoinReward();
      step_ = 3;
      return;
    }
    step_ = screen == "supply" ? 3 : 2;
    if (step_ == 2 && ui->gameMenu) ui->gameMenu->ShowSupply(false);
    elapsed_ = 0;
    return;
  }
  // Fighting: let the enemies come, then pause if asked.
  if (elapsed_ < 1.5f) return;
  if (screen == "pause") ui->OnPauseButton();
  step_ = 3;
}

}  // namespace game
