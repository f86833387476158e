#pragma once
// The ring over an enemy's head that fills while it reloads, then hides itself.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/LineFill.h"

namespace game {

class EnemyReloadBar : public engine::Component {
 public:
  float timerMax = 0;
  float timer = 0;
  engine::Ref<engine::LineRenderer> redCir;  // the ring's fill (a closed line)

  void Init(float _time);
  void Update() override;
  float fillAmount() const { return fill_.amount(); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  LineFill fill_;
};

}  // namespace game
