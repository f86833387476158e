/*
 * Leaves a running mode from its settings panel, either by loading the active scene again or by
 * loading the main menu.
 */
#include "game/menu/GameSettingPanel.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace game {

void GameSettingPanel::OnRetryButton() {
  engine::Time::timeScale = 1;
  if (engine::Scene* active = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadScene(active->name());
}

void GameSettingPanel::OnHomeButton() { engine::SceneManager::LoadScene("MainMenu"); }

}  // namespace game
