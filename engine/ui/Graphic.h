#pragma once
// Graphics: interface components that produce quads. Each frame the layout asks every visible
// graphic for its mesh in local units (relative to the pivot), lets the object's mesh modifiers
// (gradients and the like) change it, then maps it to screen pixels for the draw list.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// One quad of a graphic's mesh, corners bottom-left, bottom-right, top-right, top-left.
struct UiQuad {
  Vec2 pos[4];
  Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Color color[4];
  const engine::Image* texture = nullptr;  // null: solid colour
  bool alphaMask = false;                  // texture alpha is coverage (glyphs)
};

struct UiMesh {
  std::vector<UiQuad> quads;
  void Clear() { quads.clear(); }
  // An axis-aligned quad with uvs spanning uvMin..uvMax.
  void AddRect(const Rect& r, Color c, const engine::Image* tex = nullptr, Vec2 uvMin = {0, 0},
               Vec2 uvMax = {1, 1});
};

// What a graphic may need to know while building its mesh.
struct MeshContext {
  float pixelsPerUnit = 1;  // screen pixels per canvas unit (the root canvas's scale)
};

class IMeshModifier;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Hit by the pointer (and so blocks what lies below it).
  bool raycastTarget = true;

  void Awake() override;
  void Fields(FieldVisitor& v) override;

  // Appends quads for rect (local units). Colours already include color.
  virtual void PopulateMesh(UiMesh& mesh, const Rect& rect, const MeshContext& ctx) = 0;
  // Loads what PopulateMesh draws with (a font, a sprite), as drawing would, without drawing.
  virtual void LoadResources() {}
  // Whether a screen point hits this graphic (already known to be inside its rectangle).
  virtual bool RaycastHit(Vec2 /*screen*/) const { return true; }

  RectTransform* rectTransform() const;
  // Run-time multipliers that are not content: a selectable's colour tint and a toggle's
  // checkmark alpha.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  float fadeAlpha() const { return fadeAlpha_; }
  void SetFadeAlpha(float a) { fadeAlpha_ = a; }
  // The mesh modifiers on this object, in component order (enabled or not).
  const std::vector<std::pair<IMeshModifier*, Component*>>& meshModifiers() const;

 private:
  Color tint_ = Color::White();
  float fadeAlpha_ = 1;
  // Cross-casting every component every frame is slow: found again only when the object's
  // components change.
  mutable std::vector<std::pair<IMeshModifier*, Component*>> modifiers_;
  mutable std::vector<Life> modifierLives_;
  mutable size_t scannedCount_ = static_cast<size_t>(-1);
};

// A component beside a graphic that changes its mesh each time it is built (while enabled).
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  // rect: the graphic's rectangle in the same local units as the quads.
  virtual void ModifyMesh(UiMesh& mesh, const Rect& rect) = 0;
};

// Multiplies the graphic's vertex colours by a gradient over its rectangle: two colours along
// one axis, or four corner colours blended bilinearly.
class UiGradient : public Component, public IMeshModifier {
 public:
  enum class Direction { Vertical, Horizontal, FourCorners };
  Direction direction = Direction::Vertical;
  Color color1 = Color::White();  // top (vertical) or left (horizontal)
  Color color2 = Color::White();  // bottom (vertical) or right (horizontal)
  Color topLeft = Color::White(), topRight = Color::White();
  Color bottomLeft = Color::White(), bottomRight = Color::White();

  void Fields(FieldVisitor& v) override;
  void ModifyMesh(UiMesh& mesh, const Rect& rect) override;
  // The gradient colour at a local point.
  Color ColorAt(Vec2 local, const Rect& rect) const;
};

// Channel by channel.
inline Color Mul(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine::ui
