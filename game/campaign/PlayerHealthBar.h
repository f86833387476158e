#pragma once
// The bar floating over the player character: hit points (red), the protection of the hat or
// the shield (green) above it in one frame, and the icons of the held items. It turns to face
// the mode's camera and shrinks when that camera comes close, so it never covers more than a
// small share of the screen (the boss's close view).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/LineFill.h"

namespace game {

class PlayerHealthBar : public engine::Component {
 public:
  // The bar's length on screen is at most this share of the screen's height.
  static constexpr float kMaxScreenShare = 0.2f;

  engine::Ref<engine::LineRenderer> greenBar;  // protection fill
  engine::Ref<engine::LineRenderer> redBar;    // hit-point fill
  engine::Ref<engine::Object> hatIcon;         // shown while the hat is held
  engine::Ref<engine::Object> shieldIcon;      // shown while the shield is held

  // value 0..1 of the hit points.
  void UpdateHealth(float value);
  // value 0..1 of the protection.
  void UpdateShied(float value);
  float healthFill() const { return red_.amount(); }
  float shieldFill() const { return green_.amount(); }

  void LateUpdate() override;
  // The scale that keeps a bar of `length` at `distance` along the view of a camera with this
  // vertical field of view (degrees) within kMaxScreenShare; 1 when it already is.
  static float BoundedScale(float length, float distance, float fieldOfView);
  // Where the main camera shows the hit-point bar: its centre in pixels and its length as a
  // share of the screen's height. False without a camera or a bar in front of it.
  bool ScreenPlace(engine::Vec2& centre, float& share) const;
  void Fields(engine::FieldVisitor& v) override {
    v("greenBar", greenBar);
    v("redBar", redBar);
    v("hatIcon", hatIcon);
    v("shieldIcon", shieldIcon);
  }

 private:
  void KeepOnScreenSize(const engine::Transform& cam);
  LineFill red_, green_;
  engine::Vec3 baseScale_{1, 1, 1};
  bool scaleKnown_ = false;
};

}  // namespace game
