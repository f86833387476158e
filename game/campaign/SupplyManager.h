#pragma once
// What the active character carries into a fight: the guns of its four weapon slots, and the
// hat and the shield bought at the supply stop.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class SupplyManager : public engine::Component {
 public:
  static constexpr int kSlots = 4;

  std::vector<int> slot = std::vector<int>(kSlots, 0);  // gun index in each weapon slot
  int hasShied = 0;                                     // 1 while the shield is held
  int hasHat = 0;                                       // 1 while the hat is held

  // The slots from "Slot0".."Slot3", the items from "Shield" and "Hat" (absent keys read 0).
  void LoadSupply();

  void Fields(engine::FieldVisitor& v) override {
    v("slot", slot);
    v("hasShied", hasShied);
    v("hasHat", hasHat);
  }
};

}  // namespace game
