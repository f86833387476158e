#pragma once
// For headless screenshots of the island scene: drives a run to one screen and holds it there.
// "travel" leaves the boat under way; "fight" waits for the first stop with enemies in range,
// turns the gun onto the nearest and holds the trigger; "onfoot" lands at the first stop that
// offers it and holds the joystick forward and right; "lose" takes the player's health to game
// over. Not part of a shipped scene: the screenshot test adds it to a copy.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class IslandScreenFixture : public engine::Component {
 public:
  std::string screen = "travel";
  float delay = 1;     // seconds of play before it acts
  float timeout = 90;  // seconds to wait for the moment it needs

  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Fight();
  void OnFoot();
  float elapsed_ = 0;
  int step_ = 0;
};

}  // namespace game
