/*
 * Ends the rifle's reload when its animation event arrives: the animator's reload flag is cleared,
 * the screen's SetBullet is called, the sniper is marked reloaded and the difficulty is set again.
 */
#include "game/survival/reloadDone.h"

#include "game/survival/GameManagerSurvival.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/SurvivalUI.h"

namespace game {

void reloadDone::ReloadDone() {
  // Each singleton may be absent; the steps that don't need it still run.
  PlayerManager* sniper = PlayerManager::PlayerManagerInstance.get();
  if (sniper && sniper->snipeAnimator) sniper->snipeAnimator->SetBool("reload", false);
  if (SurvivalUI* ui = SurvivalUI::Instance.get()) ui->SetBullet();
  if (sniper) {
    sniper->reload = true;
    // The reload's screen effect goes with it.
    if (sniper->PostProcessing.size() > 1 && sniper->PostProcessing[1])
      sniper->PostProcessing[1]->SetActive(false);
  }
  if (GameManagerSurvival* gm = GameManagerSurvival::Instance.get()) gm->SetDifficulty();
}

bool reloadDone::OnAnimationEvent(const std::string& name) {
  // Events with other names get false and change nothing here.
  if (name != "ReloadDone") return false;
  ReloadDone();
  return true;
}

}  // namespace game
