/*
 * Holds one gun at a time and fires it while the finger stays down. TakeGun selects the gun, puts
 * it in the hand and resets the charge; Update reads the touch and, in the SHOOTING state, lets
 * ShotDecay run the charge down until ShootWeapon fires and refills it. Damage is dealt at once by
 * ray casts, while DrawShoot only sends a visible bullet to the same point. Vehicle levels and the
 * WIN and DEAD states bypass this input.
 */
#include "game/campaign/ShootController.h"

#include <string>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/PosedFigure.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Projectile.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyCover.h"
#include "game/services/AudioManager.h"

namespace game {
namespace {

using State = GameManager::GAME_STATE;
using LevelType = GameLevelData::LevelType;

}  // namespace

// Returns -1 only for an empty list. Any other bad index falls back to 0, whose own entry may
// still be empty, so later steps also handle a missing gun.
int ShootController::CheckedIndex(int id) const {
  if (weaponsResource.empty()) return -1;
  if (id >= 0 && id < static_cast<int>(weaponsResource.size()) &&
      weaponsResource[static_cast<size_t>(id)])
    return id;
  engine::Log::Warning("ShootController on '" + gameObject()->name + "': no gun " +
                       std::to_string(id) + ", holding gun 0");
  return 0;
}

void ShootController::Init(int weaponID) {
  // A negative id means no gun is wanted and leaves the present one as it is.
  if (weaponID < 0) return;
  TakeGun(weaponID);
}

void ShootController::SwitchWeapon(int index) { TakeGun(index); }

void ShootController::TakeGun(int index) {
  int i = CheckedIndex(index);
  if (i < 0) {
    engine::Log::Warning("ShootController on '" + gameObject()->name + "': no guns to hold");
    return;
  }
  activeWeapon = i;
  LoadWeapon();
  // Read after LoadWeapon, which is what sets currentWeapon; before it, the muzzle would belong to
  // the previous gun.
  gunMuzzle = currentWeapon ? currentWeapon->FireRoot() : nullptr;
  // A new gun starts with a full charge to run down, so switching does not carry over progress
  // towards a shot.
  shotDecay = originalShotDecay;
  shotRateFactor = currentWeapon ? currentWeapon->shootRate : 1;
}

void ShootController::LoadWeapon() {
  // All guns are hidden first, and AddWeapon then shows the chosen one, so the old gun cannot stay
  // visible.
  for (auto& w : weaponsResource)
    if (w) w->gameObject()->SetActive(false);
  AddWeapon(activeWeapon);
}

void ShootController::AddWeapon(int weaponID) {
  WeaponPlayer* w = CreateWeaponObj(weaponID);
  currentWeapon = w;
  if (!w) return;
  engine::Transform& t = w->transform();
  // Parent first: the position and rotation set next are relative to the hand. Without a hand they
  // apply to the gun's present parent.
  if (engine::Transform* hand = Hand()) t.SetParent(hand, false);
  t.SetLocalPosition(w->rightHandPosition);
  t.SetLocalEulerAngles(w->relativeRotation);
}

// Nothing is instantiated: the guns already exist, and the chosen one is only made active.
WeaponPlayer* ShootController::CreateWeaponObj(int id) {
  if (id < 0 || id >= static_cast<int>(weaponsResource.size())) return nullptr;
  WeaponPlayer* w = weaponsResource[static_cast<size_t>(id)].get();
  if (w) w->gameObject()->SetActive(true);
  return w;
}

// The joint is remembered once found; until then each call searches again.
engine::Transform* ShootController::Hand() {
  if (rightHand) return rightHand.get();
  // The figure builds its joints when it wakes, so content cannot name the hand directly.
  if (auto* figure = gameObject()->GetComponentInChildren<engine::PosedFigure>(true))
    if (engine::Transform* hand = figure->Joint("HandR")) rightHand = hand;
  return rightHand.get();
}

void ShootController::ShowReloadBar(bool show) {
  if (reloadBar && reloadBar->gameObject()->activeSelf() != show)
    reloadBar->gameObject()->SetActive(show);
}

void ShootController::Update() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  // Read once, so every test in this frame sees the same state.
  const State state = gm->currentGameState;
  if (state == State::WIN || state == State::DEAD) return;
  if (gm->levelData) {
    LevelType type = gm->levelData->currentLevelType;
    if (type == LevelType::PLAYER_CAR || type == LevelType::PLAYER_TRAIN) return;
  }
  const bool down = engine::Input::GetMouseButtonDown(0);
  const bool held = engine::Input::GetMouseButton(0);
  const bool up = engine::Input::GetMouseButtonUp(0);
  // Without a finger on the screen nothing below can happen: spare the interface ray cast.
  if (!down && !held && !up) return;
  if (gm->IsPointerOverUIObject()) return;
  // The ring appears on the press made in cover, and only for guns with a shootRate of at most
  // 0.1; a gun at 0.5 never shows it.
  if (down && state == State::COVER && currentWeapon && currentWeapon->shootRate <= 0.1f)
    ShowReloadBar(true);
  if (up) ShowReloadBar(false);
  // Set again each frame of a held finger, since ShotDecay clears it whenever the shot is not yet
  // due.
  if (held && state == State::SHOOTING) isShotAlive = true;
  if (isShotAlive && held && state == State::SHOOTING) ShotDecay();
}

void ShootController::ShotDecay() {
  // The rate scales the countdown: a factor of 0.5 takes twice as long as a factor of 1.
  shotDecay -= shotRateFactor * engine::Time::deltaTime;
  // The ring is empty at originalShotDecay and full at kShotDue, so those two must differ. If they
  // were 1 and 0, a shotDecay of 0.25 would fill it to 0.75.
  if (reloadBar)
    reloadBar->UpdateCirBar((originalShotDecay - shotDecay) / (originalShotDecay - kShotDue));
  if (shotDecay <= kShotDue + kDueSlack)
    ShootWeapon();
  else
    isShotAlive = false;  // set again next frame while the finger stays down
}

// Two casts are made: the camera's finds the point under the aim, then the muzzle's towards it
// finds what the bullet really meets, which may be an obstacle nearer the gun. The character's own
// transform is refused in both. A miss deals no damage and draws nothing, but the sound and the
// recharge still follow.
void ShootController::ShootWeapon(WeaponPlayer* /*weapon*/, bool /*firstShot*/) {
  GameManager* gm = GameManager::Instance.get();
  GameCamera* cam = gm ? gm->camScript.get() : nullptr;
  engine::Transform* self = &transform();
  engine::RaycastHit aim;
  if (cam && currentWeapon && gunMuzzle &&
      engine::Physics::Raycast(cam->transform().position(),
                               glm::normalize(cam->transform().forward()), aim, kShotRange,
                               shotMask) &&
      aim.transform() != self) {
    const engine::Vec3 muzzle = gunMuzzle->position();
    const engine::Vec3 dir = DirectionTo(muzzle, aim.point);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(muzzle, dir, hit, kShotRange, shotMask) &&
        hit.transform() != self) {
      DrawShoot(currentWeapon.get(), hit.point, hit.normal, hit.transform());
      DamageInfo info;
      info.location = hit.point;
      info.direction = dir;
      info.damage = currentWeapon->damage;
      info.bodyPart = hit.collider;
      // The message goes up from the hit object, so a handler on a parent can receive a hit on a
      // body part, with the collider telling which part it was.
      engine::SendMessageUpwards(hit.gameObject(), &IHitCallback::HitCallback, info);
    }
  }
  if (currentWeapon) {
    AudioManager* audio = AudioManager::instance.get();
    // The id picks the sound, and a gun with no matching entry fires silently.
    const int id = currentWeapon->weaponID;
    if (audio && id >= 0 && id < static_cast<int>(audio->gunAudio.size()) &&
        audio->gunAudio[static_cast<size_t>(id)])
      audio->gunAudio[static_cast<size_t>(id)]->Play();
  }
  isShotAlive = true;
  // Refilling here starts the next countdown; otherwise the shot would be due again on the next
  // held frame.
  shotDecay = originalShotDecay;
}

void ShootController::DrawShoot(WeaponPlayer* weapon, engine::Vec3 destination,
                                engine::Vec3 targetNormal, engine::Transform* /*parent*/) {
  // Played before the checks, so a gun without a bullet object still shows its muzzle effect.
  if (currentWeapon) currentWeapon->PlayMuzzleFx();
  if (!weapon || !gunMuzzle || !weapon->bulletObj) return;
  const engine::Vec3 muzzle = gunMuzzle->position();
  const engine::Vec3 dir = DirectionTo(muzzle, destination);
  // A target at the muzzle itself gives no direction to look along, so the identity rotation is
  // used.
  const engine::Quat rot =
      glm::length(dir) > 0 ? engine::math::LookRotation(dir) : engine::Quat(1, 0, 0, 0);
  engine::Object* bullet = engine::Instantiate(weapon->bulletObj, muzzle, rot);
  if (Projectile* p = bullet ? bullet->GetComponent<Projectile>() : nullptr)
    p->Init(muzzle, destination, targetNormal);
}

// currentWeapon and gunMuzzle are not listed, because TakeGun derives them from the chosen gun.
void ShootController::Fields(engine::FieldVisitor& v) {
  v("weaponsResource", weaponsResource);
  v("rightHand", rightHand);
  v("activeWeapon", activeWeapon);
  v("shotMask", shotMask);
  v("reloadBar", reloadBar);
  v("originalShotDecay", originalShotDecay);
  v("shotDecay", shotDecay);
  v("shotRateFactor", shotRateFactor);
  v("isShotAlive", isShotAlive);
}

}  // namespace game
