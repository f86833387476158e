/*
 * Runs the life of a particle system on the CPU. Play arms the emitter, and Update calls Simulate,
 * which moves and removes old particles, emits new ones for the elapsed time and then writes the
 * size, colour and position the renderer reads. playing_ outlasts emitting_ until the last
 * particle is gone, and that moment triggers Finish and its stop action. Disabling the component
 * drops everything without a stop action.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A uniformly random unit vector.
Vec3 RandomDirection() {
  // A uniform height z with a uniform angle gives equal areas of the sphere equal chances. The max
  // keeps rounding from handing sqrt a negative number.
  float z = Random::Range(-1.0f, 1.0f);
  float phi = Random::Range(0.0f, 2 * math::kPi);
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Burst::Fields(FieldVisitor& v) {
  v("time", time);
  v("count", count);
}

void ParticleSystem::MainModule::Fields(FieldVisitor& v) {
  v("duration", duration);
  v("looping", looping);
  v("startDelay", startDelay);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("gravityModifier", gravityModifier);
  v("simulationSpace", simulationSpace);
  v("playOnAwake", playOnAwake);
  v("maxParticles", maxParticles);
  v("useUnscaledTime", useUnscaledTime);
  v("stopAction", stopAction);
}

void ParticleSystem::EmissionModule::Fields(FieldVisitor& v) {
  v("enabled", enabled);
  v("rateOverTime", rateOverTime);
  v("bursts", bursts);
}

void ParticleSystem::ShapeModule::Fields(FieldVisitor& v) {
  v("enabled", enabled);
  v("shapeType", shapeType);
  v("angle", angle);
  v("radius", radius);
}

void ParticleSystem::ColorOverLifetimeModule::Fields(FieldVisitor& v) {
  v("enabled", enabled);
  v("startColor", startColor);
  v("endColor", endColor);
}

void ParticleSystem::SizeOverLifetimeModule::Fields(FieldVisitor& v) {
  v("enabled", enabled);
  v("startSize", startSize);
  v("endSize", endSize);
}

ParticleSystem::ParticleSystem() { Registry().push_back(this); }

ParticleSystem::~ParticleSystem() {
  auto& r = Registry();
  // Erasing in place keeps the creation order that All() promises; swapping in the last entry
  // would break it.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::Play(bool withChildren) {
  // The loop passes false, so the calls do not recurse further. This system starts only as a
  // member of that list, since the function returns right after it.
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
      ps->Play(false);
    return;
  }
  // A system that is already emitting keeps its cycle. One that has stopped but still has live
  // particles starts a new cycle and keeps them.
  if (emitting_) return;
  cycleTime_ = 0;
  delayLeft_ = std::max(0.0f, main.startDelay);
  emitCarry_ = 0;
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
      ps->Stop(false, behavior);
    return;
  }
  emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
  // With particles still alive, Finish is left to Simulate. The playing_ test keeps a second Stop
  // from running the stop action again.
  if (playing_ && particles_.empty()) Finish();
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren && gameObject()) {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
      ps->Clear(false);
    return;
  }
  particles_.clear();
  // While still emitting, an empty system goes on playing and fills up again.
  if (playing_ && !emitting_) Finish();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  // Written as a negation so that NaN is refused too. It also keeps the division by lifetime in
  // Simulate away from zero.
  if (!(main.startLifetime > 0)) return;
  Vec3 pos(0), dir(0, 0, 1);
  if (shape.enabled) {
    float r = std::max(0.0f, shape.radius);
    if (shape.shapeType == ShapeType::Sphere) {
      dir = RandomDirection();
      // The cube root spreads points evenly through the volume: a random 0.125 lands at half the
      // radius, which encloses an eighth of the sphere.
      pos = dir * (r * std::cbrt(Random::Value()));
    } else {
      // The square root spreads points evenly over the disc. With radius 1 and angle 25, a random
      // 0.25 gives rho 0.5 and so a tilt of 12.5 degrees. At radius 0 there is no distance to
      // scale by, so the tilt is drawn evenly over the cone's solid angle.
      float rho = r * std::sqrt(Random::Value());
      float theta = Random::Range(0.0f, 2 * math::kPi);
      float maxTilt = math::Clamp(shape.angle, 0.0f, 90.0f) * math::kDeg2Rad;
      // Points further out lean further out, up to the cone's angle.
      float tilt =
          r > 0 ? maxTilt * (rho / r) : std::acos(1 - Random::Value() * (1 - std::cos(maxTilt)));
      pos = {rho * std::cos(theta), rho * std::sin(theta), 0};
      dir = {std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt)};
    }
  }
  Particle p;
  p.lifetime = main.startLifetime;
  p.startSize = main.startSize;
  p.size = main.startSize;
  p.startColor = main.startColor;
  p.color = main.startColor;
  // World particles take the object's placement once, at birth, and do not follow it afterwards.
  // Only the rotation is applied to the velocity, so the object's scale does not change their
  // speed.
  if (main.simulationSpace == SimulationSpace::World && gameObject()) {
    p.simPosition = transform().TransformPoint(pos);
    p.velocity = transform().rotation() * dir * main.startSpeed;
  } else {
    p.simPosition = pos;
    p.velocity = dir * main.startSpeed;
  }
  p.position = p.simPosition;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  bool local = main.simulationSpace == SimulationSpace::Local && gameObject();
  Vec3 g(0, -kGravity * main.gravityModifier, 0);
  // Gravity points down in the world, but local velocities turn with the object, so it is rotated
  // into the object's frame. The conjugate of a unit quaternion is its inverse.
  if (local) g = glm::conjugate(transform().rotation()) * g;

  // Age and move what is alive.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.simPosition += p.velocity * dt;
  }
  // Runs before emission, so expired particles free their places under maxParticles for new ones.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  // Emit for this step.
  float step = dt;
  // The delay may use up part of a step and leave the rest for emission: with 0.01 s left and a
  // step of 0.03, particles are emitted for 0.02.
  if (emitting_ && delayLeft_ > 0) {
    float used = std::min(delayLeft_, step);
    delayLeft_ -= used;
    step -= used;
  }
  // The floor keeps a zero or negative duration from making the loop below spin without advancing.
  float duration = std::max(main.duration, 0.05f);
  while (emitting_ && step > 0) {
    // Splits the step at the end of the cycle. With duration 1, cycleTime_ 0.9 and a step of 0.3,
    // a looping system handles 0.1, wraps to 0 and handles the other 0.2.
    float advance = std::min(step, duration - cycleTime_);
    float from = cycleTime_, to = cycleTime_ + advance;
    if (emission.enabled && emission.rateOverTime > 0) {
      emitCarry_ += emission.rateOverTime * advance;
      // Whole particles are emitted and the fraction is kept. At 10 per second and 0.016 s steps
      // the carry grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12. The
      // small addend counts a sum that rounding left just under a whole number.
      int n = static_cast<int>(std::floor(emitCarry_ + 1e-4f));
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    // The interval includes its start and excludes its end, so a burst on the border of two steps
    // fires once, and one at time 0 fires in the first step.
    if (emission.enabled)
      for (const Burst& b : emission.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    cycleTime_ = to;
    step -= advance;
    if (cycleTime_ >= duration - 1e-6f) {
      if (main.looping)
        cycleTime_ = 0;
      else
        emitting_ = false;
    }
  }

  // What the renderer reads.
  Mat4 toWorld = local ? transform().localToWorldMatrix() : Mat4(1);
  for (Particle& p : particles_) {
    // t runs from 0 at birth to 1 at death. A start size of 2 with the default size curve from 1
    // to 0 gives 1 at half life.
    float t = math::Clamp01(p.age / p.lifetime);
    p.size = p.startSize * (sizeOverLifetime.enabled ? math::Lerp(sizeOverLifetime.startSize,
                                                                  sizeOverLifetime.endSize, t)
                                                     : 1.0f);
    p.color = colorOverLifetime.enabled
                  ? Multiply(p.startColor,
                             Lerp(colorOverLifetime.startColor, colorOverLifetime.endColor, t))
                  : p.startColor;
    p.position = local ? Vec3(toWorld * Vec4(p.simPosition, 1)) : p.simPosition;
  }

  // playing_ is false for particles made by Emit on a stopped system, so their end runs no stop
  // action.
  if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
  // The flags go down before the stop action, so the system already counts as stopped when its
  // object is disabled or destroyed.
  playing_ = false;
  emitting_ = false;
  if (!gameObject()) return;
  switch (main.stopAction) {
    case StopAction::Disable:
      gameObject()->SetActive(false);
      break;
    case StopAction::Destroy:
      Object::Destroy(gameObject());
      break;
    case StopAction::None:
      break;
  }
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  // Switched off: nothing lingers, and no stop action runs.
  particles_.clear();
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Update() {
  Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::Fields(FieldVisitor& v) {
  v("main", main);
  v("emission", emission);
  v("shape", shape);
  v("colorOverLifetime", colorOverLifetime);
  v("sizeOverLifetime", sizeOverLifetime);
}

}  // namespace engine
