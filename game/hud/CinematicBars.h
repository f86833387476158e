#pragma once
// The boss entrance's letterbox bars, driven by the animation controller beside them: in its
// "Show" state the bars slide in from the screen edges over the state's clip, in "Hide" they
// slide out.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CinematicBars : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> topBar;     // anchored to the top edge, pivot at its top
  engine::Ref<engine::ui::RectTransform> bottomBar;  // anchored to the bottom edge
  float barHeight = 140;                             // canvas units

  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override;
  // 0: bars out of sight, 1: fully in.
  float shown() const { return shown_; }

 private:
  float shown_ = 0;
};

}  // namespace game
