#pragma once
// The character's weapon handling: the guns it can hold, the active one in the right hand, and
// firing: holding the finger while standing charges the next shot, which fires when the charge
// is full. Each shot is a ray from the level camera, then a ray from the muzzle to that point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "game/campaign/PlayerReloadBar.h"
#include "game/campaign/WeaponPlayer.h"

namespace game {

class ShootController : public engine::Component {
 public:
  static constexpr float kShotRange = 500;
  static constexpr float kShotDue = 0.4f;  // a shot fires when the charge falls to this
  // Float steps of a frame's time leave the charge a hair above kShotDue on the frame a shot is
  // due (0.1 rate: 61 frames instead of 60); this slack lets it fire on that frame.
  static constexpr float kDueSlack = 1e-5f;

  std::vector<engine::Ref<WeaponPlayer>> weaponsResource;  // the gun index is the position here
  engine::Ref<engine::Transform> rightHand;  // empty: the figure's right hand ("HandR")
  engine::Ref<WeaponPlayer> currentWeapon;
  int activeWeapon = 0;
  engine::Ref<engine::Transform> gunMuzzle;  // the active gun's "FireRoot"
  engine::LayerMask shotMask;
  engine::Ref<PlayerReloadBar> reloadBar;
  float originalShotDecay = 0.5f;
  float shotDecay = 0.5f;
  float shotRateFactor = 1;
  bool isShotAlive = false;

  // Vehicle levels pass a negative id: no hand weapon.
  void Init(int weaponID);
  void SwitchWeapon(int index);
  void LoadWeapon();
  void AddWeapon(int weaponID);
  WeaponPlayer* CreateWeaponObj(int id);

  void Update() override;
  void ShotDecay();
  // One shot; both arguments are ignored (the active gun fires).
  void ShootWeapon(WeaponPlayer* weapon = nullptr, bool firstShot = false);
  void DrawShoot(WeaponPlayer* weapon, engine::Vec3 destination, engine::Vec3 targetNormal,
                 engine::Transform* parent);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // A valid index into weaponsResource for id (logged when it is not), or -1 without guns.
  int CheckedIndex(int id) const;
  void TakeGun(int index);
  void ShowReloadBar(bool show);
  engine::Transform* Hand();
};

}  // namespace game
