#include "game/campaign/hud/HudScreenFixture.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/services/CheckUpdate.h"
#include "game/services/LeaderboardCanvas.h"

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
  if (screen == "leaderboard" || screen == "update") {
    NetworkScreen(*ui);
    return;
  }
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

void HudScreenFixture::NetworkScreen(UIManager& ui) {
  if (step_ == 0) {
    if (screen == "leaderboard") ui.ShowLeaderboard();
    step_ = 1;
    waited_ = 0;
    return;
  }
  // Headless frames run far faster than the wall clock the replies arrive by: give them time.
  auto* board = Leaderboard::LeaderboardCanvas::Instance.get();
  auto* update = engine::Object::FindObjectOfType<CheckUpdate>(true);
  bool waiting = screen == "leaderboard"
                     ? board && board->loadingPanel && board->loadingPanel->activeInHierarchy()
                     : update && (update->state() == CheckUpdate::State::Idle ||
                                  update->state() == CheckUpdate::State::Asking);
  if (waiting && waited_ < timeout) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waited_ += 0.01f;
    return;
  }
  if (waiting) engine::Log::Error("HudScreenFixture: no reply from the network service");
  step_ = 3;
}

}  // namespace game
