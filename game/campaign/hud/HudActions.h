#pragma once
// Buttons of the HUD template that drive the level controller, which lives in the scene
// outside the template and so cannot be bound to directly; and the back key (Escape, a phone's
// back button), which closes the topmost panel or pauses the fight.
#include "engine/core/Component.h"

namespace game {

class HudActions : public engine::Component {
 public:
  // What the back key did.
  enum class Back { Nothing, ClosedPanel, Resumed, Paused, ToMenu };

  // The start menu's play control.
  void TapToPlay();
  // The lose screen's continue control.
  void ContinuesBtn();

  void Update() override;
  // Closes the topmost open panel (leaderboard, shop, level list, video offer, supply panel,
  // pause panel: resumes); with none open during the fight, pauses; on the bare start menu, goes
  // back to the main menu. Nothing on the result screens or in the boss cinematic.
  Back OnBackKey();
};

}  // namespace game
