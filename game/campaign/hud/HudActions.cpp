#include "game/campaign/hud/HudActions.h"

#include "game/campaign/GameManager.h"

namespace game {

void HudActions::TapToPlay() {
  if (GameManager::Instance) GameManager::Instance->TapToPlay();
}

void HudActions::ContinuesBtn() {
  if (GameManager::Instance) GameManager::Instance->ContinuesBtn();
}

}  // namespace game
