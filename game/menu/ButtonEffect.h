#pragma once
// A looping nudge for a button: its rectangle slides from where it stands to endPositon (x, y
// of the anchored position) over `duration` seconds, then starts again from the start.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ButtonEffect : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> rectTransform;
  engine::Vec3 endPositon{0, 0, 0};
  float duration = 1;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Tween tween_;
};

}  // namespace game
