/*
 * Turns a held button into a steady series of shots during SHOOTING. Update passes each held frame
 * to ShotDecay, whose countdown calls ShootWeapon when due, and the shot resets the countdown for
 * the next one. LateUpdate separately turns the gun towards the camera's heading. Both paths need
 * GameManager::Instance, and without it nothing fires or turns.
 */
#include "game/campaign/JeepCar.h"

#include <cmath>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/Projectile.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyCover.h"
#include "game/enemies/GunnerShot.h"
#include "game/services/AudioManager.h"

namespace game {
namespace {

using State = GameManager::GAME_STATE;

bool Shooting() {
  GameManager* gm = GameManager::Instance.get();
  return gm && gm->currentGameState == State::SHOOTING;
}

}  // namespace

void JeepCar::Start() {
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->player && gun) gm->player->transform().SetParent(gun.get());
  shotDecay = originalShotDecay;
}

void JeepCar::Init() {
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->player && playerPos) gm->player->transform().SetPosition(playerPos->position());
  ShowMuzzle(false);
}

void JeepCar::ShowMuzzle(bool show) {
  // ShotDecay asks for the flash on each held frame, so SetActive is called only on a real change.
  if (muzzle && muzzle->gameObject()->activeSelf() != show) muzzle->gameObject()->SetActive(show);
}

void JeepCar::Update() {
  const bool held = engine::Input::GetMouseButton(0);
  const bool shooting = Shooting();
  if (held && shooting) isShotAlive = true;
  if (engine::Input::GetMouseButtonUp(0)) ShowMuzzle(false);
  if (isShotAlive && held && shooting) ShotDecay();
}

void JeepCar::ShotDecay() {
  ShowMuzzle(true);
  if (shotDecay > kShotFloor) {
    const float dt = engine::Time::deltaTime;
    shotDecay -= shotRateFactor * dt;
    // With the default values and 0.02 s frames the mark is 0.4 - 0.04 = 0.36; the countdown falls
    // from 0.5 by 0.02 a step and reaches it on the seventh, which fires.
    if (shotDecay <= kShotDue - 2 * dt + kDueSlack) ShootWeapon();
  } else {
    isShotAlive = false;
  }
}

void JeepCar::ShootWeapon() {
  GameManager* gm = GameManager::Instance.get();
  GameCamera* cam = gm ? gm->camScript.get() : nullptr;
  std::optional<GunnerHit> shot;
  if (cam && firePos)
    shot = GunnerShot(cam->transform(), firePos->position(), kShotRange, shotMask, transform());
  // Without a hit there is no tracer and no damage, but the sound and the countdown reset below
  // still happen, so the cadence holds.
  if (shot) {
    const engine::Vec3 from = firePos->position();
    const engine::RaycastHit& hit = shot->hit;
    const engine::Vec3 look = DirectionTo(from, hit.point);
    // A hit right at the muzzle gives no direction to look along, so the tracer gets the identity
    // rotation.
    const engine::Quat rot =
        glm::length(look) > 0 ? engine::math::LookRotation(look) : engine::Quat(1, 0, 0, 0);
    if (bulletObj)
      if (engine::Object* bullet = engine::Instantiate(bulletObj, from, rot))
        if (auto* p = bullet->GetComponent<Projectile>()) p->Init(from, hit.point, hit.normal);
    // Damage is sent at once, from the hit collider's object upwards; it does not wait for the
    // tracer and needs no bulletObj.
    DamageInfo info;
    info.location = hit.point;
    info.direction = shot->direction;
    info.damage = damage;
    info.bodyPart = hit.collider;
    engine::SendMessageUpwards(hit.gameObject(), &IHitCallback::HitCallback, info);
  }
  if (AudioManager* audio = AudioManager::instance.get();
      audio && static_cast<int>(audio->gunAudio.size()) > kGunSound && audio->gunAudio[kGunSound])
    audio->gunAudio[kGunSound]->Play();
  isShotAlive = true;
  shotDecay = originalShotDecay;
}

void JeepCar::LateUpdate() {
  if (!Shooting() || !gun) return;
  GameCamera* cam = GameManager::Instance->camScript.get();
  if (!cam) return;
  const engine::Quat target = engine::math::Euler(0, cam->angleH + cam->currentCamRotate, 0);
  const engine::Quat current = gun->rotation();
  // The absolute value is needed because q and -q are the same rotation. Nearly equal rotations
  // count as angle 0, which makes t 0 and leaves the gun as it is.
  const float a =
      std::abs(glm::dot(current, target)) > 0.999999f ? 0.0f : engine::math::Angle(current, target);
  // From where the turret points now, so it closes on the heading: quickly when far off.
  const float t = engine::math::Clamp01(a * aimTurnSmoothing * engine::Time::deltaTime);
  gun->SetRotation(engine::math::Slerp(current, target, t));
}

void JeepCar::Fields(engine::FieldVisitor& v) {
  v("playerPos", playerPos);
  v("muzzle", muzzle);
  v("aimTurnSmoothing", aimTurnSmoothing);
  v("gun", gun);
  v("shotDecay", shotDecay);
  v("originalShotDecay", originalShotDecay);
  v("shotRateFactor", shotRateFactor);
  v("isShotAlive", isShotAlive);
  v("bulletObj", bulletObj);
  v("shotMask", shotMask);
  v("damage", damage);
  v("firePos", firePos);
}

}  // namespace game
