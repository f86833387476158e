/*
 * Advances a clock of 24 hours and derives the sun's angle and the scene's colours from it. Update
 * moves the time and Apply writes the results into the lights, the render settings and the scene's
 * own sky material.
 */
#include "game/survival/DayAndNightCycle.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

using engine::RenderSettings;

void DayAndNightCycle::Fields(engine::FieldVisitor& v) {
  v("timeOfDay", timeOfDay);
  v("sun", sun);
  v("sunRotationSpeed", sunRotationSpeed);
  v("skyColor", skyColor);
  v("equatorColor", equatorColor);
  v("sunColor", sunColor);
  v("moon", moon);
  v("moonColor", moonColor);
  v("skyTopColor", skyTopColor);
  v("skyHorizonColor", skyHorizonColor);
  v("fogColor", fogColor);
}

// Hour 0 gives -90 degrees, 6 gives 0, 12 gives 90 and 24 gives 270, the same direction as hour 0.
float DayAndNightCycle::SunPitch(float hours) {
  return std::clamp(hours / 24.0f, 0.0f, 1.0f) * 360.0f - 90.0f;
}

// Past 24 the time restarts at exactly 0 and the excess is dropped: 23.9 + 0.2 gives 0, not 0.1.
// Exactly 24 is kept.
float DayAndNightCycle::Advance(float hours, float seconds, float speed) {
  float t = hours + seconds * speed;
  return t > 24 ? 0 : t;
}

void DayAndNightCycle::Start() {
  // Our own copy of the sky: tinting the shared one would carry over into other scenes.
  if (RenderSettings::skybox && (!skyTopColor.empty() || !skyHorizonColor.empty())) {
    sky_ = std::make_shared<engine::Material>(*RenderSettings::skybox);
    RenderSettings::skybox = sky_;
  }
  Apply();
}

void DayAndNightCycle::Update() {
  timeOfDay = Advance(timeOfDay, engine::Time::deltaTime, sunRotationSpeed);
  Apply();
}

// An empty gradient leaves its target untouched; evaluating it would turn the target white.
void DayAndNightCycle::Apply() {
  float p = timeOfDay / 24.0f;
  if (sun) {
    // Yaw and roll: the current rotation's y and z, read as degrees (they stay within a degree).
    engine::Quat q = sun->transform().rotation();
    sun->transform().SetEulerAngles({SunPitch(timeOfDay), q.y, q.z});
    if (!sunColor.empty()) sun->color = sunColor.Evaluate(p);
  }
  if (!equatorColor.empty()) RenderSettings::ambientEquatorColor = equatorColor.Evaluate(p);
  if (!skyColor.empty()) RenderSettings::ambientSkyColor = skyColor.Evaluate(p);
  if (moon && !moonColor.empty()) moon->color = moonColor.Evaluate(p);
  if (!fogColor.empty()) RenderSettings::fogColor = fogColor.Evaluate(p);
  if (sky_) {
    if (!skyTopColor.empty()) sky_->SetColor("_TopColor", skyTopColor.Evaluate(p));
    if (!skyHorizonColor.empty()) sky_->SetColor("_HorizonColor", skyHorizonColor.Evaluate(p));
  }
}

}  // namespace game
