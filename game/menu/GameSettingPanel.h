#pragma once
// The settings panel inside a mode's pause screen: music, sound and aim sensitivity (and
// fullscreen on the desktop), retry and home.
#include "game/menu/SettingsPanelBase.h"

namespace game {

class GameSettingPanel : public SettingsPanelBase {
 public:
  // Refreshed when first woken too, so the panel never draws a frame of the scene's values.
  void Awake() override { RefreshCanvas(); }
  void Start() override { RefreshCanvas(); }
  // Time scale 1, then the active scene again.
  void OnRetryButton();
  // The main menu (its start sets the time scale).
  void OnHomeButton();
};

}  // namespace game
