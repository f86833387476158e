#pragma once
// The bot's eyes: turns the frame as drawn into a Sight, the things a player reads off the
// screen. Enemies are where the camera projects them; a control is where its rectangle lies on
// the screen and counts as tappable only when nothing covers its centre.
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/Perception.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace app::autoplay {

// How a role's control is recognised: by the object's name, or by the operation its click is
// bound to in the scene (with an optional argument).
struct ButtonRole {
  std::string role;
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> methods;  // method, argument ("" any)
};

// The controls the campaign bot uses.
const std::vector<ButtonRole>& CampaignButtonRoles();

class Eyes {
 public:
  explicit Eyes(std::vector<ButtonRole> roles = CampaignButtonRoles()) : roles_(std::move(roles)) {}
  Sight Look(double now);

  // The role of a control object, or "" (exposed for tests); argument gets the argument its
  // click is bound with.
  std::string RoleOf(engine::Object* o, std::string* argument = nullptr) const;

 private:
  uint32_t IdOf(engine::Object* o);
  void LookAtLevel(Sight& s);
  void LookAtButtons(Sight& s);
  void LookAtTexts(Sight& s);
  std::vector<ButtonRole> roles_;
  std::vector<std::pair<engine::Ref<engine::Object>, uint32_t>> ids_;
  uint32_t nextId_ = 1;
};

}  // namespace app::autoplay
