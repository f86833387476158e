#pragma once
// The minimap's camera rig: keeps its height and moves over the player's current body.
#include "engine/core/Component.h"

namespace game {

class IslandMiniMap : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
