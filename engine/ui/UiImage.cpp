/*
 * Emits the quads for a sprite or a plain coloured rectangle. PopulateMesh resolves the sprite,
 * picks the texture and uv range, and then takes one of three paths: a nine-slice grid, one whole
 * quad, or a part chosen by the fill settings. Outside the nine-slice path, shapes are worked out
 * in a unit square, and Target maps each point to a position and a uv together, so a partly filled
 * image is cut off rather than squeezed.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace engine::ui {

void UiImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite);
  v("type", type);
  v("preserveAspect", preserveAspect);
  v("fillCenter", fillCenter);
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillAmount", fillAmount);
  v("fillClockwise", fillClockwise);
}

Sprite* UiImage::resolvedSprite() const {
  // Just the latest failed path is remembered, so going from one bad path to another and back
  // tries the first again. A sprite set from code has no path and skips this test.
  if (!sprite.path().empty() && sprite.path() == failedPath_) return nullptr;
  Sprite* s = sprite.get();
  if (!s && !sprite.path().empty()) failedPath_ = sprite.path();
  return s;
}

void UiImage::SetNativeSize() {
  Sprite* s = resolvedSprite();
  if (!s) return;
  RectTransform* rt = rectTransform();
  // With both anchors at one point the parent's size adds nothing, so sizeDelta is the whole size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = s->size();
}

namespace {

struct Target {
  Rect rect;
  Vec2 uv0, uv1;
  Color color;
  const engine::Image* tex;
  // Normalized point of the rectangle to position and uv.
  Vec2 Pos(Vec2 n) const { return rect.min() + n * rect.size(); }
  Vec2 Uv(Vec2 n) const { return uv0 + n * (uv1 - uv0); }
};

void AddPart(UiMesh& mesh, const Target& t, Vec2 n0, Vec2 n1) {
  if (n1.x <= n0.x || n1.y <= n0.y) return;
  mesh.AddRect(Rect::MinMax(t.Pos(n0), t.Pos(n1)), t.color, t.tex, t.Uv(n0), t.Uv(n1));
}

// Where a ray from c at angle a (degrees) leaves the unit square.
Vec2 Exit(Vec2 c, float a) {
  float rad = a * math::kDeg2Rad;
  Vec2 d(std::cos(rad), std::sin(rad));
  float t = 1e9f;
  // The nearest side in the ray's direction gives the smallest t. Components near zero are
  // skipped, since a ray parallel to a side never meets it and the division would blow up.
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  Vec2 p = c + d * t;
  return glm::clamp(p, Vec2(0, 0), Vec2(1, 1));
}

// A pie slice of the unit square around c from angle start sweeping sweep degrees (negative:
// clockwise), as a fan of triangles (one degenerate quad each, counter-clockwise).
void Radial(UiMesh& mesh, const Target& t, Vec2 c, float start, float sweep) {
  if (std::fabs(sweep) < 1e-4f) return;
  float sign = sweep < 0 ? -1.0f : 1.0f;
  float span = std::fabs(sweep);
  struct Pt {
    float rel;
    Vec2 p;
  };
  std::vector<Pt> pts;
  // The outline runs from the start ray through the square's corners inside the sweep to the end
  // ray. For a full quarter around (0,0), clockwise from 90 degrees, that is (0,1), (1,1), (1,0):
  // two triangles.
  pts.push_back({0, Exit(c, start)});
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 k : corners) {
    Vec2 d = k - c;
    if (glm::length(d) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) * math::kRad2Deg;
    // The corner's angle measured from start in the sweep's direction, brought into 0 to 360. With
    // start 90 and a clockwise sweep, a corner at 45 degrees gets (45 - 90) * -1 = 45.
    float rel = std::fmod((a - start) * sign, 360.0f);
    if (rel < 0) rel += 360;
    // Corners on either end ray are left out, because Exit already supplies those points and a
    // repeat would add an empty triangle.
    if (rel > 1e-4f && rel < span - 1e-4f) pts.push_back({rel, k});
  }
  pts.push_back({span, Exit(c, start + sweep)});
  // Only the corners between the two end points are sorted; the ends must stay first and last.
  std::sort(pts.begin() + 1, pts.end() - 1, [](const Pt& a, const Pt& b) { return a.rel < b.rel; });
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 a = pts[i].p, b = pts[i + 1].p;
    // A clockwise sweep lists its points clockwise, so each pair is swapped to keep the winding.
    if (sign < 0) std::swap(a, b);
    UiQuad q;
    Vec2 n[4] = {c, a, b, b};
    for (int j = 0; j < 4; ++j) {
      q.pos[j] = t.Pos(n[j]);
      q.uv[j] = t.Uv(n[j]);
      q.color[j] = t.color;
    }
    q.texture = t.tex;
    mesh.quads.push_back(q);
  }
}

Rect Fit(const Rect& r, Vec2 native) {
  if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = native.x / native.y;
  Rect out = r;
  // The side with room to spare shrinks and is centred: a square sprite in a 200 by 100 rectangle
  // becomes 100 wide, moved right by 50.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

}  // namespace

void UiImage::PopulateMesh(UiMesh& mesh, const Rect& rect, const MeshContext&) {
  Sprite* s = resolvedSprite();
  Target t{rect, {0, 0}, {1, 1}, color, nullptr};
  if (s && s->texture && !s->texture->Empty()) {
    t.tex = s->texture.get();
    t.uv0 = s->uvMin();
    t.uv1 = s->uvMax();
  }
  // Sliced images ignore preserveAspect, even when they have no border and are drawn as one quad.
  if (preserveAspect && s && type != Type::Sliced) t.rect = Fit(rect, s->size());

  if (type == Type::Sliced && s && t.tex &&
      (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0)) {
    // Edges keep their pixel size (one unit per sprite pixel), shrunk if the rectangle is small.
    float l = s->border.x, b = s->border.y, r = s->border.z, tp = s->border.w;
    // Borders that do not fit shrink in proportion until they just meet. Borders of 10 and 10 in a
    // width of 10 give kx = 0.5, so the middle column has no width and is skipped below.
    float kx = (l + r) > rect.width && l + r > 0 ? rect.width / (l + r) : 1.0f;
    float ky = (b + tp) > rect.height && b + tp > 0 ? rect.height / (b + tp) : 1.0f;
    float xs[4] = {rect.xMin(), rect.xMin() + l * kx, rect.xMax() - r * kx, rect.xMax()};
    float ys[4] = {rect.yMin(), rect.yMin() + b * ky, rect.yMax() - tp * ky, rect.yMax()};
    Vec2 tex(t.tex->width, t.tex->height);
    // The uv cuts use the unshrunk border over the texture's size, so a shrunk edge still shows
    // its whole strip of the sprite.
    float us[4] = {t.uv0.x, t.uv0.x + l / tex.x, t.uv1.x - r / tex.x, t.uv1.x};
    float vs[4] = {t.uv0.y, t.uv0.y + b / tex.y, t.uv1.y - tp / tex.y, t.uv1.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        mesh.AddRect(Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}), color, t.tex,
                     {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
      }
    return;
  }

  if (type != Type::Filled) {
    AddPart(mesh, t, {0, 0}, {1, 1});
    return;
  }

  float a = std::clamp(fillAmount, 0.0f, 1.0f);
  if (a <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
        AddPart(mesh, t, {1 - a, 0}, {1, 1});
      else
        AddPart(mesh, t, {0, 0}, {a, 1});
      return;
    case FillMethod::Vertical:
      if (fillOrigin == static_cast<int>(OriginVertical::Top))
        AddPart(mesh, t, {0, 1 - a}, {1, 1});
      else
        AddPart(mesh, t, {0, 0}, {1, a});
      return;
    case FillMethod::Radial90: {
      static const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // Each low is the angle where the quarter inside the square begins, counter-clockwise. A
      // clockwise fill starts at the quarter's other end and sweeps back: for the top left corner,
      // from 360 towards 270.
      static const float lows[4] = {0, 270, 180, 90};
      int o = std::clamp(fillOrigin, 0, 3);
      if (fillClockwise)
        Radial(mesh, t, centres[o], lows[o] + 90, -90 * a);
      else
        Radial(mesh, t, centres[o], lows[o], 90 * a);
      return;
    }
    case FillMethod::Radial180: {
      static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float lows[4] = {0, -90, 180, 90};
      int o = std::clamp(fillOrigin, 0, 3);
      if (fillClockwise)
        Radial(mesh, t, centres[o], lows[o] + 180, -180 * a);
      else
        Radial(mesh, t, centres[o], lows[o], 180 * a);
      return;
    }
    case FillMethod::Radial360: {
      static const float starts[4] = {270, 0, 90, 180};
      int o = std::clamp(fillOrigin, 0, 3);
      Radial(mesh, t, {0.5f, 0.5f}, starts[o], (fillClockwise ? -360.0f : 360.0f) * a);
      return;
    }
  }
}

}  // namespace engine::ui
