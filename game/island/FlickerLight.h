#pragma once
// A light that flickers like fire or a failing lamp: it blends from one random intensity to the
// next, each blend taking AccelerateTime, stepped with the physics.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Light.h"

namespace game {

class FlickerLight : public engine::Component {
 public:
  static constexpr double Tolerance = 0.0001;

  float MinLightIntensity = 0.5f;
  float MaxLightIntensity = 2.3f;
  float AccelerateTime = 0.15f;

  void Start() override;
  void FixedUpdate() override { Step(); }
  // One blend step of the physics step's length.
  void Step();
  float targetIntensity() const { return _targetIntensity; }

  void Fields(engine::FieldVisitor& v) override {
    v("MinLightIntensity", MinLightIntensity);
    v("MaxLightIntensity", MaxLightIntensity);
    v("AccelerateTime", AccelerateTime);
  }

 private:
  float _targetIntensity = 1;
  float _lastIntensity = 1;
  float _timePassed = 0;
  engine::Ref<engine::Light> _lt;
};

}  // namespace game
