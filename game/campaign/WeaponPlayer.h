#pragma once
// One gun the character can hold: its sound, its place in the hand, its muzzle flash, cadence,
// projectile, damage, icon and price. Its child "FireRoot" is the muzzle point.
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace game {

class WeaponPlayer : public engine::Component {
 public:
  int weaponID = 0;  // index of its shot sound in AudioManager.gunAudio
  engine::Vec3 rightHandPosition{0, 0, 0};
  engine::Vec3 relativeRotation{0, 0, 0};  // Euler degrees relative to the hand
  engine::Ref<engine::Object> muzzeFx;     // flash; it and every particle system below it play
  float shootRate = 1;                     // a shot every 0.1 / shootRate seconds of holding
  engine::Prefab bulletObj;                // the visible projectile of each shot
  float damage = 0;
  engine::Asset<engine::ui::Sprite> weaponIcon;
  int price = 0;

  // Plays the particle systems of muzzeFx and of everything below it.
  void PlayMuzzleFx();
  // The child "FireRoot", or null.
  engine::Transform* FireRoot() const { return transform().Find("FireRoot"); }

  void Fields(engine::FieldVisitor& v) override {
    v("weaponID", weaponID);
    v("rightHandPosition", rightHandPosition);
    v("relativeRotation", relativeRotation);
    v("muzzeFx", muzzeFx);
    v("shootRate", shootRate);
    v("bulletObj", bulletObj);
    v("damage", damage);
    v("weaponIcon", weaponIcon);
    v("price", price);
  }
};

}  // namespace game
