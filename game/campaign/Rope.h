#pragma once
// The helicopter's rope: a chain of segments hung straight down from the rope's anchor.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace game {

class Rope : public engine::Component {
 public:
  static constexpr float kSegmentLength = 0.75f;

  std::vector<engine::Ref<engine::Transform>> ts;  // segments, top first

  // Shows the segments, hanging below the anchor.
  void StartGen();
  void Hide();

  void Fields(engine::FieldVisitor& v) override { v("ts", ts); }
};

}  // namespace game
