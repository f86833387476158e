#pragma once
// An enemy gun's model piece; it carries no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class WeaponEnemy : public engine::Component {
 public:
  void HideFx() {}

 private:
  [[maybe_unused]] engine::Vec3 dir{0, 0, 0};
};

}  // namespace game
