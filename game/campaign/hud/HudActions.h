#pragma once
// Buttons of the HUD template that drive the level controller, which lives in the scene
// outside the template and so cannot be bound to directly.
#include "engine/core/Component.h"

namespace game {

class HudActions : public engine::Component {
 public:
  // The start menu's play control.
  void TapToPlay();
  // The lose screen's continue control.
  void ContinuesBtn();
};

}  // namespace game
