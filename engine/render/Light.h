#pragma once
// Lights and the scene-wide lighting: a directional sun (its object's +Z is the way the light
// travels), point lights with a range, ambient colour, fog and the sky.
#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Light : public Component {
 public:
  enum class Type { Directional, Point };
  Type type = Type::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;  // point lights: no light beyond

  Light();
  ~Light() override;
  // Every live light (check isActiveAndEnabled).
  static const std::vector<Light*>& All();
  void Fields(FieldVisitor& v) override;

 private:
  size_t index_ = 0;
};

struct RenderSettings {
  enum class AmbientMode { Flat, Trilight };  // Trilight: sky above, equator, ground below
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  static inline AmbientMode ambientMode = AmbientMode::Flat;
  static inline Color ambientSkyColor{0.45f, 0.47f, 0.52f, 1};
  static inline Color ambientEquatorColor{0.38f, 0.38f, 0.40f, 1};
  static inline Color ambientGroundColor{0.25f, 0.24f, 0.22f, 1};
  // The flat ambient colour is the sky colour.
  static inline Color& ambientLight = ambientSkyColor;
  static inline float ambientIntensity = 1;

  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::Linear;
  static inline Color fogColor{0.7f, 0.78f, 0.85f, 1};
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;

  // Drawn behind everything by cameras that clear to the sky; null: the standard sky.
  static inline std::shared_ptr<Material> skybox;

  // Back to the defaults above (engine reset).
  static void Reset();
};

// Puts a scene's lighting into RenderSettings when the scene wakes.
class SceneRenderSettings : public Component {
 public:
  RenderSettings::AmbientMode ambientMode = RenderSettings::AmbientMode::Flat;
  Color ambientSkyColor{0.45f, 0.47f, 0.52f, 1};
  Color ambientEquatorColor{0.38f, 0.38f, 0.40f, 1};
  Color ambientGroundColor{0.25f, 0.24f, 0.22f, 1};
  float ambientIntensity = 1;
  bool fog = false;
  RenderSettings::FogMode fogMode = RenderSettings::FogMode::Linear;
  Color fogColor{0.7f, 0.78f, 0.85f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Asset<Material> skybox;  // empty: the standard sky

  void Awake() override { Apply(); }
  void Apply();
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
