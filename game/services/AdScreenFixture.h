#pragma once
// A test-only scene fixture: placed in a copy of a scene, it asks the ad manager for what a
// headless run is to photograph, `delay` seconds after the scene starts:
//   "rewarded": a rewarded video (coins), as a screen's video button would;
//   "banner": the in-game banner, as the main menu does when it starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class AdScreenFixture : public engine::Component {
 public:
  std::string action = "rewarded";
  float delay = 1;
  int coins = 20;

  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float elapsed_ = 0;
  bool done_ = false;
};

}  // namespace game
