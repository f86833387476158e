#pragma once
// What the three local ad networks share: their configured behaviour, whether they are on, their
// clock of real seconds, their pending answers and their own random draws (seeded by the
// config, apart from the game's random numbers).
#include <random>

#include "game/services/StoreBuildConfig.h"
#include "game/services/ads/AdTimers.h"

namespace game::ads {

class LocalAdNetwork {
 public:
  // enabled false: every request is refused as the network would refuse an unknown app.
  void Configure(const AdSimulation& simulation, bool enabled) {
    sim_ = simulation;
    enabled_ = enabled;
    rng_.seed(simulation.seed);
  }
  AdSimulation& simulation() { return sim_; }
  bool enabled() const { return enabled_; }
  // Real seconds the network has run (its clock for expiry).
  float now() const { return clock_; }
  void Tick(float seconds) {
    clock_ += seconds;
    timers_.Tick(seconds);
  }
  AdTimers& timers() { return timers_; }
  // A draw in [0, 1).
  float Draw() { return dist_(rng_); }

 protected:
  AdSimulation sim_;
  bool enabled_ = false;
  float clock_ = 0;
  AdTimers timers_;

 private:
  std::mt19937 rng_{1};
  std::uniform_real_distribution<float> dist_{0.0f, 1.0f};
};

}  // namespace game::ads
