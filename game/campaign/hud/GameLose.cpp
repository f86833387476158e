/*
 * Fills the lose screen: ShowLose plays the sound, hides the aim, picks one of two titles from the
 * hit points left, then sets the buttons by the manager's isReviving flag. On the first loss
 * ShowNoAd brings the decline button in later.
 */
#include "game/campaign/hud/GameLose.h"

#include "engine/core/Object.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/UIManager.h"
#include "game/hud/HudSound.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void GameLose::Fields(engine::FieldVisitor& v) {
  v("countinueButton", countinueButton);
  v("noAdButton", noAdButton);
  v("replayButton", replayButton);
  v("killedTitle", killedTitle);
  v("timeUpTitle", timeUpTitle);
}

// Hit points above zero mean the timer ended the level. Without a GameManager this is false, so
// the killed title shows.
bool GameLose::TimeRanOut() {
  const GameManager* gm = GameManager::Instance.get();
  return gm && gm->currentPlayerHP > 0;
}

void GameLose::ShowLose() {
  PlayHudSound(&AudioManager::lose);
  if (UIManager::Instance && UIManager::Instance->aim) UIManager::Instance->aim->SetActive(false);
  bool timeUp = TimeRanOut();
  Show(timeUpTitle, timeUp);
  Show(killedTitle, !timeUp);
  bool revived = GameManager::Instance && GameManager::Instance->isReviving;
  if (!revived) {
    Show(countinueButton, true);
    StartCoroutine(ShowNoAd());
  } else {
    Show(countinueButton, false);
    Show(noAdButton, false);
    Show(replayButton, true);
  }
}

engine::Routine GameLose::ShowNoAd() {
  co_await engine::WaitSeconds{kNoAdDelaySeconds};
  Show(noAdButton, true);
}

}  // namespace game
