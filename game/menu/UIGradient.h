#pragma once
// Recolours the mesh of the interface graphic beside it with a two-colour gradient: m_color1 at
// the far side of the direction, m_color2 at the near side. Angle 0 runs from the bottom edge
// (m_color2) to the top edge (m_color1); 90 from left to right. Unless m_ignoreRatio, the
// direction is corrected for the rectangle's shape.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace game {

class UIGradient : public engine::Component, public engine::ui::IMeshModifier {
 public:
  engine::Color m_color1 = engine::Color::White();
  engine::Color m_color2 = engine::Color::White();
  float m_angle = 0;  // degrees
  bool m_ignoreRatio = true;

  void Fields(engine::FieldVisitor& v) override;
  void ModifyMesh(engine::ui::UiMesh& mesh, const engine::ui::Rect& rect) override;
  // The gradient's colour at a local point of rect.
  engine::Color ColorAt(engine::Vec2 local, const engine::ui::Rect& rect) const;
};

}  // namespace game
