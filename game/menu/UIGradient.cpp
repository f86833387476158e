/*
 * Tints each vertex by its place along the gradient direction, multiplying so that the graphic's
 * own colours remain.
 */
#include "game/menu/UIGradient.h"

#include <algorithm>
#include <cmath>

namespace game {

void UIGradient::Fields(engine::FieldVisitor& v) {
  v("m_color1", m_color1);
  v("m_color2", m_color2);
  v("m_angle", m_angle);
  v("m_ignoreRatio", m_ignoreRatio);
}

engine::Color UIGradient::ColorAt(engine::Vec2 p, const engine::ui::Rect& r) const {
  float a = m_angle * engine::math::kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  // Scales the vertical part by height over width and restores unit length. A 200 by 100 rectangle
  // at 45 degrees goes from (0.71, 0.71) to about s 0.89, c 0.45.
  if (!m_ignoreRatio && r.width > 0) {
    c *= r.height / r.width;
    float len = std::sqrt(c * c + s * s);
    if (len < 0.00001f) {
      c = s = 0;
    } else {
      c /= len;
      s /= len;
    }
  }
  float nx = r.width > 0 ? (p.x - r.x) / r.width - 0.5f : 0;
  float ny = r.height > 0 ? (p.y - r.y) / r.height - 0.5f : 0;
  float t = std::clamp(s * nx + c * ny + 0.5f, 0.0f, 1.0f);
  return engine::Lerp(m_color2, m_color1, t);
}

void UIGradient::ModifyMesh(engine::ui::UiMesh& mesh, const engine::ui::Rect& rect) {
  for (auto& q : mesh.quads)
    for (int i = 0; i < 4; ++i) q.color[i] = engine::ui::Mul(q.color[i], ColorAt(q.pos[i], rect));
}

}  // namespace game
