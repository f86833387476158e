#pragma once
// A test-only scene fixture: placed in a copy of the main menu scene, it opens one screen
// through the menu's own operations so a headless run can photograph it.
//   "main": the menu as it starts; "hunterLocked", "islandLocked": a locked mode's popup;
//   "settings": the settings panel; "moreGames": the cross-promotion popup; "rate": the rate
//   popup the back key opens.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class MenuScreenFixture : public engine::Component {
 public:
  std::string screen = "main";
  float delay = 0.3f;  // seconds after the scene starts

  void Update() override;
  void Fields(engine::FieldVisitor& v) override {
    v("screen", screen);
    v("delay", delay);
  }
  bool done() const { return done_; }

 private:
  float elapsed_ = 0;
  bool done_ = false;
};

}  // namespace game
