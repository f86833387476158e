#pragma once
// CPU particles: emitted at a rate and in bursts from a cone or a sphere, moved by their speed
// and gravity, coloured and sized over their life. Simulated each frame on Time::deltaTime (or
// unscaled time); the renderer draws particles() as camera-facing quads.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  enum class SimulationSpace { Local, World };
  enum class StopAction { None, Disable, Destroy };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  enum class ShapeType { Cone, Sphere };

  struct Particle {
    Vec3 position{0, 0, 0};  // world space, ready to draw
    Vec3 velocity{0, 0, 0};  // in the simulation space
    float size = 1;
    Color color;
    float age = 0;  // seconds since birth
    float lifetime = 1;
    float startSize = 1;
    Color startColor;
    Vec3 simPosition{0, 0, 0};  // in the simulation space
  };

  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    void Fields(FieldVisitor& v);
  };

  struct MainModule {
    float duration = 5;  // one cycle, seconds
    bool looping = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;  // times 9.81 m/s^2 downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    StopAction stopAction = StopAction::None;
    void Fields(FieldVisitor& v);
  };

  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<Burst> bursts;
    void Fields(FieldVisitor& v);
  };

  struct ShapeModule {
    bool enabled = true;
    ShapeType shapeType = ShapeType::Cone;
    float angle = 25;  // cone half-angle, degrees, around the object's +Z
    float radius = 1;  // cone base or sphere radius
    void Fields(FieldVisitor& v);
  };

  // Multiplies the start colour, from birth (start) to death (end).
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color startColor = Color::White();
    Color endColor = Color::White();
    void Fields(FieldVisitor& v);
  };

  // Multiplies the start size, from birth (start) to death (end).
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float startSize = 1;
    float endSize = 0;
    void Fields(FieldVisitor& v);
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  ParticleSystem();
  ~ParticleSystem() override;

  // Starts (or restarts after a stop) emitting; withChildren includes systems in child objects.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Emits count particles at once, playing or not.
  void Emit(int count);
  // Advances the system by dt seconds (Update calls it each frame).
  void Simulate(float dt);

  // Playing: emitting, or stopped emitting with particles still alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_; }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Every live particle system, in creation order (check isActiveAndEnabled before drawing).
  static const std::vector<ParticleSystem*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  void EmitOne();
  void Finish();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;  // time into the cycle, after the start delay
  float delayLeft_ = 0;  // start delay still to wait
  float emitCarry_ = 0;  // fractional particles owed by the rate
};

}  // namespace engine
