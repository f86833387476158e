#pragma once
// Short-lived effects (muzzle flashes, blood, explosions): the object goes 2 s after it starts.
#include "engine/core/Component.h"

namespace game {

class AutoDestroy : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
