#pragma once
// The charge ring over the player, shown for slow guns while the next shot charges.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/LineFill.h"

namespace game {

class PlayerReloadBar : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> cirBar;  // circular fill

  // value 0..1 of the ring.
  void UpdateCirBar(float value) { fill_.Apply(cirBar.get(), value); }
  float fillAmount() const { return fill_.amount(); }

  void Fields(engine::FieldVisitor& v) override { v("cirBar", cirBar); }

 private:
  LineFill fill_;
};

}  // namespace game
