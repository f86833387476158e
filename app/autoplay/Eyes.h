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

namespace game {
class EnemyBase;
}
namespace engine {
class Camera;
class Collider;
namespace ui {
class Selectable;
class Text;
}  // namespace ui
}  // namespace engine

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
  // How long the controls and read texts found by one scan of the scene are kept (seconds; 0,
  // the default: scanned at every look). A screen whose controls are all in the scene from its
  // start can keep them: the scan of every object is dear.
  void KeepControlsFor(double seconds) { controlsRefresh_ = seconds; }
  // Aim at the hit box that was largest when an enemy was first seen, rather than at the one
  // largest as it is posed now: the steadier aim the island bot was tuned with.
  void AimAtFirstLargestHitBox() { aimAtFirst_ = true; }
  // Living enemies where cam projects them, each in sight unless something on `mask` stands
  // between (the colliders of `self`, the player's own body, aside); the crosshair is the view's
  // centre.
  void LookAtEnemies(Sight& s, engine::Camera* cam, int mask, const engine::Object* self);
  // The same among the given enemies only (a mode that lists its living enemies saves the eyes
  // a scan of the whole scene).
  void LookAtEnemies(Sight& s, engine::Camera* cam, int mask, const engine::Object* self,
                     const std::vector<game::EnemyBase*>& among);

 private:
  uint32_t IdOf(engine::Object* o);
  // Its largest hit box as it stands now (hit boxes ride on the joints, so which one is largest
  // changes with the pose); the enemy's hit boxes are gathered once.
  engine::Collider* AimColliderOf(uint32_t id, engine::Object* o);
  void LookAtLevel(Sight& s);
  void LookAtButtons(Sight& s);
  void LookAtTexts(Sight& s);
  // The scene's controls that have a role, and the texts it reads.
  void FindControls(double now);
  std::vector<ButtonRole> roles_;
  struct Control {
    engine::Ref<engine::ui::Selectable> selectable;
    std::string role;
    std::string argument;
  };
  std::vector<Control> controls_;
  std::vector<engine::Ref<engine::ui::Text>> texts_;
  double controlsRefresh_ = 0;
  const void* controlsScene_ = nullptr;
  double controlsAt_ = -1e9;
  std::vector<std::pair<engine::Ref<engine::Object>, uint32_t>> ids_;
  struct HitBoxes {
    uint32_t id = 0;
    engine::Ref<engine::Object> enemy;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Collider> first;  // the largest when first seen
  };
  bool aimAtFirst_ = false;
  std::vector<HitBoxes> hitBoxes_;
  uint32_t nextId_ = 1;
};

}  // namespace app::autoplay
