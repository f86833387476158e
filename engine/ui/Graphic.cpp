/*
 * Builds quads, finds the components that alter them and tints them with gradients. AddRect
 * appends to a mesh and a gradient then recolours the quads already there, so modifiers must run
 * after the mesh is filled.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine::ui {

void UiMesh::AddRect(const Rect& r, Color c, const engine::Image* tex, Vec2 uvMin, Vec2 uvMax) {
  UiQuad q;
  q.pos[0] = {r.xMin(), r.yMin()};
  q.pos[1] = {r.xMax(), r.yMin()};
  q.pos[2] = {r.xMax(), r.yMax()};
  q.pos[3] = {r.xMin(), r.yMax()};
  q.uv[0] = {uvMin.x, uvMin.y};
  q.uv[1] = {uvMax.x, uvMin.y};
  q.uv[2] = {uvMax.x, uvMax.y};
  q.uv[3] = {uvMin.x, uvMax.y};
  for (auto& col : q.color) col = c;
  q.texture = tex;
  quads.push_back(q);
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::Fields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

const std::vector<std::pair<IMeshModifier*, Component*>>& Graphic::meshModifiers() const {
  const auto& comps = gameObject()->components();
  // The count alone would miss a modifier removed while another component was added, so the life
  // of each cached modifier is checked too; this also keeps dead pointers from being returned.
  bool stale = comps.size() != scannedCount_;
  for (const Life& l : modifierLives_) stale = stale || !l->alive;
  if (stale) {
    modifiers_.clear();
    modifierLives_.clear();
    for (const auto& c : comps)
      if (auto* m = ComponentCast<IMeshModifier>(c.get())) {
        modifiers_.push_back({m, c.get()});
        modifierLives_.push_back(c->life());
      }
    scannedCount_ = comps.size();
  }
  return modifiers_;
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

void UiGradient::Fields(FieldVisitor& v) {
  v("direction", direction);
  v("color1", color1);
  v("color2", color2);
  v("topLeft", topLeft);
  v("topRight", topRight);
  v("bottomLeft", bottomLeft);
  v("bottomRight", bottomRight);
}

// Points outside the rectangle are clamped to its edge colours. With y running from 0 to 40, a
// point at y 10 gives t 0.25, a quarter of the way from color2 up to color1.
Color UiGradient::ColorAt(Vec2 p, const Rect& r) const {
  float u = r.width > 0 ? std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  float t = r.height > 0 ? std::clamp((p.y - r.y) / r.height, 0.0f, 1.0f) : 0.0f;
  switch (direction) {
    case Direction::Vertical:
      return Lerp(color2, color1, t);
    case Direction::Horizontal:
      return Lerp(color1, color2, u);
    case Direction::FourCorners:
      return Lerp(Lerp(bottomLeft, bottomRight, u), Lerp(topLeft, topRight, u), t);
  }
  return Color::White();
}

void UiGradient::ModifyMesh(UiMesh& mesh, const Rect& rect) {
  for (auto& q : mesh.quads)
    for (int i = 0; i < 4; ++i) q.color[i] = Mul(q.color[i], ColorAt(q.pos[i], rect));
}

}  // namespace engine::ui
