#pragma once
// The survival bot's eyes: what a player reads off the survival screen. Zombies (and the
// helicopter's crate) are where the camera projects them and count as in sight when nothing
// stands in between; the panels and controls are what the screen shows; the health bar, the
// kills and the cartridges are read from the HUD as drawn.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/Eyes.h"
#include "app/autoplay/Perception.h"
#include "engine/core/Ref.h"
#include "game/survival/GameManagerSurvival.h"

namespace app::autoplay {

// The controls the survival bot uses.
const std::vector<ButtonRole>& HunterButtonRoles();

struct HunterTarget {
  TargetSight sight;
  float halfWidth = 0;  // pixels: half the body's width on screen
  bool biting = false;  // standing at a hostage
  float threat = 1e9f;  // metres to the nearest hostage
  bool crate = false;   // the first-aid crate rather than a zombie
};

struct HunterSight {
  double time = 0;
  engine::Vec2 screenSize{0, 0};
  engine::Vec2 crosshair{0, 0};
  // Panels.
  bool guide = false, start = false, saved = false, paused = false;
  bool playing = false;  // the player's controls are on screen
  bool scoped = false;
  bool gameOver = false;
  bool videoShowing = false;
  // The HUD as drawn.
  float health = 1;
  int cartridges = 0;
  int kills = 0;
  bool crateHint = false;  // the first-aid hint shows
  std::vector<HunterTarget> targets;
  std::vector<ButtonSight> buttons;

  const ButtonSight* Button(std::string_view role) const;
  const HunterTarget* Target(uint32_t id) const;
};

class HunterEyes {
 public:
  HunterSight Look(double now);
  // The role of a control object, or "" (exposed for tests).
  std::string RoleOf(engine::Object* o) const { return roles_.RoleOf(o); }

 private:
  uint32_t IdOf(engine::Object* o);
  void LookAtWorld(HunterSight& s);
  void LookAtButtons(HunterSight& s);
  Eyes roles_{HunterButtonRoles()};
  std::vector<std::pair<engine::Ref<engine::Object>, uint32_t>> ids_;
  uint32_t nextId_ = 1;
  // The controls of the scene, found once per scene.
  std::vector<engine::Ref<engine::Object>> controls_;
  std::vector<std::string> controlRoles_;
  engine::Ref<game::GameManagerSurvival> controlsOwner_;
  static constexpr double kButtonLook = 0.1;  // seconds between two readings of the controls
  double buttonsAt_ = -1e9;
  std::vector<ButtonSight> lastButtons_;
};

using HunterMemory = SightMemory<HunterSight>;

}  // namespace app::autoplay
