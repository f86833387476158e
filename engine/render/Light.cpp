/*
 * Keeps the list of live lights and moves lighting settings between documents, scene components
 * and the global RenderSettings. Fields passes a component's values to a visitor by name, with
 * enums going through text; Apply then copies a scene's values into the globals, and Reset returns
 * those to their starting values.
 */
#include "engine/render/Light.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {
// Created on first use, so a light constructed during static initialisation finds it ready.
std::vector<Light*>& Registry() {
  static std::vector<Light*> all;
  return all;
}

// Enums by name in documents, so content reads as words.
template <class E, size_t N>
void NamedEnum(FieldVisitor& v, const char* field, E& value, const char* const (&names)[N],
               Component* owner) {
  // The enum's value is its index in names, so each name array must keep the enum's order. When
  // reading, s starts as the current name, so a visitor that leaves it alone changes nothing.
  std::string s = names[static_cast<size_t>(value)];
  v(field, s);
  if (!v.Reading()) return;
  for (size_t i = 0; i < N; ++i)
    if (s == names[i]) {
      value = static_cast<E>(i);
      return;
    }
  // An unknown name keeps the old value and logs the accepted ones, such as "Flat, Trilight".
  std::string all;
  for (size_t i = 0; i < N; ++i) all += (i ? ", " : "") + std::string(names[i]);
  Log::Error(std::string("'") + (owner->gameObject() ? owner->gameObject()->name : "?") +
             "': field '" + field + "': unknown value '" + s + "' (" + all + ")");
}

const char* const kLightTypes[] = {"Directional", "Point"};
const char* const kAmbientModes[] = {"Flat", "Trilight"};
const char* const kFogModes[] = {"Linear", "Exponential", "ExponentialSquared"};
}  // namespace

Light::Light() {
  index_ = Registry().size();
  Registry().push_back(this);
}

Light::~Light() {
  auto& r = Registry();
  if (index_ < r.size() && r[index_] == this) {
    // The last light fills the gap, so removal takes constant time but changes the order: removing
    // A from A, B, C leaves C, B. The moved light's index_ must follow, or its own destructor
    // would not find it.
    r[index_] = r.back();
    r[index_]->index_ = index_;
    r.pop_back();
  }
}

const std::vector<Light*>& Light::All() { return Registry(); }

void Light::Fields(FieldVisitor& v) {
  NamedEnum(v, "type", type, kLightTypes, this);
  v("color", color);
  v("intensity", intensity);
  v("range", range);
}

// These repeat the initial values in Light.h and must change together with them.
void RenderSettings::Reset() {
  ambientMode = AmbientMode::Flat;
  ambientSkyColor = {0.45f, 0.47f, 0.52f, 1};
  ambientEquatorColor = {0.38f, 0.38f, 0.40f, 1};
  ambientGroundColor = {0.25f, 0.24f, 0.22f, 1};
  ambientIntensity = 1;
  fog = false;
  fogMode = FogMode::Linear;
  fogColor = {0.7f, 0.78f, 0.85f, 1};
  fogDensity = 0.01f;
  fogStartDistance = 0;
  fogEndDistance = 300;
  skybox.reset();
}

// Copies the values once; later changes to this component reach the globals only through another
// call.
void SceneRenderSettings::Apply() {
  RenderSettings::ambientMode = ambientMode;
  RenderSettings::ambientSkyColor = ambientSkyColor;
  RenderSettings::ambientEquatorColor = ambientEquatorColor;
  RenderSettings::ambientGroundColor = ambientGroundColor;
  RenderSettings::ambientIntensity = ambientIntensity;
  RenderSettings::fog = fog;
  RenderSettings::fogMode = fogMode;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogDensity = fogDensity;
  RenderSettings::fogStartDistance = fogStartDistance;
  RenderSettings::fogEndDistance = fogEndDistance;
  RenderSettings::skybox = skybox.path().empty() ? nullptr : skybox.shared();
}

void SceneRenderSettings::Fields(FieldVisitor& v) {
  NamedEnum(v, "ambientMode", ambientMode, kAmbientModes, this);
  v("ambientSkyColor", ambientSkyColor);
  v("ambientEquatorColor", ambientEquatorColor);
  v("ambientGroundColor", ambientGroundColor);
  v("ambientIntensity", ambientIntensity);
  v("fog", fog);
  NamedEnum(v, "fogMode", fogMode, kFogModes, this);
  v("fogColor", fogColor);
  v("fogDensity", fogDensity);
  v("fogStartDistance", fogStartDistance);
  v("fogEndDistance", fogEndDistance);
  v("skybox", skybox);
}

}  // namespace engine
