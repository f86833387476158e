/*
 * Walks a loaded level to the screen named by the screen field, one small step per frame. step_ is
 * the shared state: 0 is the opening action, 1 the wait after play is pressed, 2 the fight and 3
 * the end, which done() reports. Update returns early until the current wait is over and restarts
 * elapsed_ when it moves on. The leaderboard and update screens go to NetworkScreen, which uses
 * step_ for its own open-then-wait sequence.
 */
#include "game/campaign/hud/HudScreenFixture.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/LevelItem.h"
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
  // Unscaled time keeps the steps moving even if the level changes timeScale.
  elapsed_ += engine::Time::unscaledDeltaTime;
  GameManager* gm = GameManager::Instance.get();
  UIManager* ui = UIManager::Instance.get();
  // The delay applies again after each reset of elapsed_, so a delay above 1 also lengthens the
  // one-second run before a result.
  if (step_ >= 3 || !gm || !ui || elapsed_ < delay) return;
  if (screen == "leaderboard" || screen == "update") {
    NetworkScreen(*ui);
    return;
  }
  bool result = screen == "win" || screen == "lose" || screen == "timeup";
  bool offer = screen == "offer" || screen == "video";
  if (step_ == 0) {
    if (screen == "levels" || screen == "locked") ui->ShowLevelSelection();
    if (screen == "locked") TapLastLevel(*ui);
    // "start", "levels" and "locked" are finished at once; the other screens need play pressed, so
    // they go on to step 1.
    step_ = screen == "start" || screen == "levels" || screen == "locked" ? 3 : 1;
    if (step_ == 1) gm->TapToPlay();
    elapsed_ = 0;
    return;
  }
  if (step_ == 1 && result) {
    // A moment of running first, as a level that ends early would.
    if (elapsed_ < 1) return;
    if (screen == "win") {
      gm->GameWin();
    } else if (screen == "timeup") {
      // What the level timer does when it reaches zero.
      gm->timeCounter = 0;
      gm->GameOver();
    } else {
      // What the last hit does.
      gm->currentPlayerHP = 0;
      gm->GameOver();
    }
    step_ = 3;
    return;
  }
  if (step_ == 1) {
    if (gm->currentGameState != GameManager::GAME_STATE::SUPPLY) {
      // elapsed_ restarted when play was pressed, so the timeout covers just the run to cover.
      // Giving up still sets step 3, so whoever waits on done() is released.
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
    // "supply" ends with the panel still open; "fight", "pause" and "hat" go on to step 2.
    step_ = screen == "supply" ? 3 : 2;
    if (step_ == 2 && ui->gameMenu) {
      if (screen == "hat")
        ui->gameMenu->OnGetHat();  // the hat's bar shows over the player
      else
        ui->gameMenu->ShowSupply(false);
    }
    elapsed_ = 0;
    return;
  }
  // Fighting: let the enemies come, then pause if asked.
  if (elapsed_ < 1.5f) return;
  if (screen == "pause") ui->OnPauseButton();
  step_ = 3;
}

void HudScreenFixture::TapLastLevel(UIManager& ui) {
  engine::Object* list = ui.levelSelectionContent.get();
  // An empty list would make the index below -1.
  if (!list || list->transform.childCount() == 0) return;
  engine::Object* last = list->transform.GetChild(list->transform.childCount() - 1)->gameObject();
  engine::ui::PointerEventData e;
  // Calls the click handler directly with blank event data, which LevelItem does not read.
  if (auto* item = last->GetComponent<LevelItem>()) item->OnPointerClick(e);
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
  // A missing board, loading panel or update check counts as not waiting, so the fixture then
  // finishes without logging an error.
  bool waiting = screen == "leaderboard"
                     ? board && board->loadingPanel && board->loadingPanel->activeInHierarchy()
                     : update && (update->state() == CheckUpdate::State::Idle ||
                                  update->state() == CheckUpdate::State::Asking);
  if (waiting && waited_ < timeout) {
    // Each pass sleeps 10 ms and adds 0.01 s, so the default timeout of 20 allows about 2000
    // frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waited_ += 0.01f;
    return;
  }
  if (waiting) engine::Log::Error("HudScreenFixture: no reply from the network service");
  step_ = 3;
}

}  // namespace game
