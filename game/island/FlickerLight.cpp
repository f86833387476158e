#include "game/island/FlickerLight.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

void FlickerLight::Start() {
  _lt = GetComponent<engine::Light>();
  if (_lt) _lastIntensity = _lt->intensity;
  Step();
}

void FlickerLight::Step() {
  if (!_lt) return;
  _timePassed += engine::Time::fixedDeltaTime;
  float k = AccelerateTime > 0 ? engine::math::Clamp01(_timePassed / AccelerateTime) : 1.0f;
  _lt->intensity = _lastIntensity + k * (_targetIntensity - _lastIntensity);
  if (std::fabs(_lt->intensity - _targetIntensity) < Tolerance) {
    _lastIntensity = _lt->intensity;
    _targetIntensity = engine::Random::Range(MinLightIntensity, MaxLightIntensity);
    _timePassed = 0;
  }
}

}  // namespace game
