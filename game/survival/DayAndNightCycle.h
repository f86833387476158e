#pragma once
// The survival day: the time of day runs on at sunRotationSpeed hours a second and wraps to 0
// after 24; the sun turns with it, and the ambient light and the sun's colour follow gradients
// over the day. The sky's own colours and a weak moonlight follow too when the scene gives
// their gradients, so the area stays readable by night.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/survival/ColorGradient.h"

namespace game {

class DayAndNightCycle : public engine::Component {
 public:
  float timeOfDay = 9;  // hours, 0..24
  engine::Ref<engine::Light> sun;
  float sunRotationSpeed = 0.05f;  // hours per second
  ColorGradient skyColor, equatorColor, sunColor;
  // Beyond the sun: optional.
  engine::Ref<engine::Light> moon;
  ColorGradient moonColor, skyTopColor, skyHorizonColor, fogColor;

  void Start() override;
  void Update() override;
  // Sun and light for the current time of day, without advancing it.
  void Apply();
  // The sun's pitch at a time of day: -90 at midnight, 0 at 6, 90 at noon, 180 at 18.
  static float SunPitch(float hours);
  // One step of the clock: above 24 becomes 0.
  static float Advance(float hours, float seconds, float speed);

  void Fields(engine::FieldVisitor& v) override;

 private:
  std::shared_ptr<engine::Material> sky_;  // the scene's sky, copied so tinting stays ours
};

}  // namespace game
