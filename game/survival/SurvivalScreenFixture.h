#pragma once
// A test-only scene fixture: placed in a copy of the survival scene, it takes the run to one
// screen through the game's own operations and ends the run there, so a headless run can
// photograph that screen. Screens: "guide", "start" and "saved" (as the scene starts), "hud"
// (a run under way), "day-scope" and "night-scope" (the scope raised on a walking zombie by day
// or by night), "slowmo" (a slow-motion kill, the camera on the bullet), "gameover" (the
// hostages' health gone, every button shown), "pause", "hostage-view" and "helicopter" (the two
// camera views on their way).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class zombieManager;

class SurvivalScreenFixture : public engine::Component {
 public:
  std::string screen = "hud";
  float delay = 0.5f;  // real seconds after the scene starts before the first step
  float timeout = 60;  // real seconds before giving up (logged)
  float dayHour = 10, nightHour = 23;
  float scopeRange = 62;  // metres: how near a zombie comes before the scope is raised on it

  void Start() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;
  bool done() const { return step_ < 0; }

 private:
  void Finish();
  // Turns the sniper's view to the zombie's chest.
  void AimAt(const zombieManager& z);
  zombieManager* Target();
  float elapsed_ = 0, stepTime_ = 0;
  int step_ = 0;
  int shots_ = 0;
};

}  // namespace game
