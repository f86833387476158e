#pragma once
// A test-only scene fixture: placed in a copy of the campaign scene, it takes the level to one
// screen through the level's own operations, so a headless run can photograph that screen.
//   "start": the level as loaded; "levels": its level list open; "fight": play pressed, the supply
//   panel closed at the first cover; "supply": play pressed, the supply panel left open; "win": won
//   a second after play (all stars still held); "lose": killed a second after play; "pause":
//   fighting, then paused; "leaderboard": the start menu's leaderboard opened and its reply
//   waited for; "update": the store update check's reply waited for; "timeup": lost to the timer
//   a second after play; "locked": the level list open and its last, locked level tapped;
//   "hat": as "fight", with the hat bought at the supply stop.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class UIManager;

class HudScreenFixture : public engine::Component {
 public:
  std::string screen = "start";
  float delay = 0.5f;  // seconds after the scene starts before the first step
  float timeout = 20;  // seconds to wait for the first cover before giving up (logged)

  void Update() override;
  void Fields(engine::FieldVisitor& v) override;
  bool done() const { return step_ >= 3; }

 private:
  void NetworkScreen(UIManager& ui);
  void TapLastLevel(UIManager& ui);
  float elapsed_ = 0;
  float waited_ = 0;  // wall-clock seconds spent waiting for a reply
  int step_ = 0;
};

}  // namespace game
