#pragma once
// Fits interface rectangles to the screen's safe area (clear of notches and rounded corners)
// once, when created: each rectangle's anchors become the safe area's fractions of the screen.
// The rectangles' parents must span the whole screen (a canvas's direct children).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SafeArea : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ui::RectTransform>> SafeRects;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v("SafeRects", SafeRects); }
  // Applies the current safe area to every rectangle (Awake does it once).
  void Apply();
};

}  // namespace game
