/*
 * Forwards two buttons to the level controller and turns the back key into interface steps. Update
 * polls the key and hands each press to OnBackKey, which checks the panels, the pause flag and the
 * game state in a fixed order and returns at the first match. One press therefore undoes one
 * layer, and the returned Back value says which kind.
 */
#include "game/campaign/hud/HudActions.h"

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/services/LeaderboardCanvas.h"

namespace game {

namespace {
// A null reference counts as closed, and so does a panel that is itself active under a hidden
// parent.
bool Open(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }
}  // namespace

void HudActions::TapToPlay() {
  if (GameManager::Instance) GameManager::Instance->TapToPlay();
}

void HudActions::ContinuesBtn() {
  if (GameManager::Instance) GameManager::Instance->ContinuesBtn();
}

void HudActions::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackKey();
}

HudActions::Back HudActions::OnBackKey() {
  UIManager* ui = UIManager::Instance.get();
  GameManager* gm = GameManager::Instance.get();
  // Both singletons are needed below, so the key does nothing until the level scene has them.
  if (!ui || !gm) return Back::Nothing;
  // Topmost first: the leaderboard and the shop lie over the start menu's level list.
  if (Open(ui->leaderboard)) {
    if (auto* board = ui->leaderboard->GetComponent<Leaderboard::LeaderboardCanvas>())
      board->ClosePanel();
    else
      ui->leaderboard->SetActive(false);
    return Back::ClosedPanel;
  }
  if (Open(ui->shopMenu)) {
    ui->ShowShopMenu(false);
    return Back::ClosedPanel;
  }
  if (Open(ui->levelSelectionPanel)) {
    ui->HideLevelSelection();
    return Back::ClosedPanel;
  }
  // The pause test reads the flag and not the panel, and comes before the fight test; the other
  // way round, a second press could pause again instead of resuming.
  if (ui->isPause) {
    ui->OnResumeButton();
    return Back::Resumed;
  }
  using S = GameManager::GAME_STATE;
  GameMenu* menu = ui->gameMenu.get();
  if (menu && Open(menu->videoCoinRewardPanel)) {
    menu->videoCoinRewardPanel->SetActive(false);
    return Back::ClosedPanel;
  }
  if (menu && gm->currentGameState == S::SUPPLY && Open(menu->supplyPanel)) {
    menu->ShowSupply(false);
    return Back::ClosedPanel;
  }
  bool fighting = gm->currentGameState == S::PLAYER_MOVING || gm->currentGameState == S::COVER ||
                  gm->currentGameState == S::SHOOTING;
  // The pause button is the HUD's: while it is hidden (the boss cinematic) there is no pause.
  bool pauseOffered = menu && Open(menu->pauseButton);
  if (fighting && pauseOffered) {
    ui->OnPauseButton();
    return Back::Paused;
  }
  // Leaving needs both the READY state and a visible start menu, so Escape cannot drop a running
  // level back to the main menu.
  if (gm->currentGameState == S::READY && Open(ui->startMenu)) {
    engine::SceneManager::LoadScene("MainMenu");
    return Back::ToMenu;
  }
  return Back::Nothing;
}

}  // namespace game
