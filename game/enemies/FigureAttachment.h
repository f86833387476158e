#pragma once
// Hangs its object on a joint of a posed figure when the figure's object starts, keeping the
// local pose the content gives (now relative to the joint): helmets follow the head, guns the
// hand, hit zones the body as it crouches or falls.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/PosedFigure.h"

namespace game {

class FigureAttachment : public engine::Component {
 public:
  engine::Ref<engine::PosedFigure> figure;  // empty: the nearest one above this object
  std::string joint;                        // "Head", "HandR", "Spine", ...

  void Start() override;
  // Done already, or now if it has not been (false when the figure or joint is missing).
  bool Attach();

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool attached_ = false;
};

}  // namespace game
