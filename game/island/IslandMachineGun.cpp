/*
 * Turns a held fire control into a steady run of shots. Update checks the hold, the player's place
 * and the ammunition, drains shotDecay and calls Shoot when the timer reaches its mark. Shoot
 * looks for a hit along the camera's aim, passes it to DrawShot for the tracer, the sound and the
 * round, and then sends the damage up from the object hit.
 */
#include "game/island/IslandMachineGun.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyCover.h"
#include "game/enemies/GunnerShot.h"
#include "game/island/IslandGameManager.h"
#include "game/island/MachineGunBullet.h"
#include "game/island/PlayerBoat.h"
#include "game/island/hud/IslandCameraManager.h"
#include "game/services/AudioManager.h"

namespace game {

void IslandMachineGun::Fields(engine::FieldVisitor& v) {
  v("muzzle", muzzle);
  v("shotDecay", shotDecay);
  v("originalShotDecay", originalShotDecay);
  v("shotRateFactor", shotRateFactor);
  v("bulletObj", bulletObj);
  v("shotMask", shotMask);
  v("damage", damage);
  v("firePos", firePos);
  v("isHolding", isHolding);
  v("gunAudioIndex", gunAudioIndex);
}

void IslandMachineGun::Start() {
  ShowMuzzle(false);
  shotDecay = originalShotDecay;
}

void IslandMachineGun::ShowMuzzle(bool show) {
  // Asking for the state the flash already has does nothing, so Update can call this each frame.
  if (muzzle && muzzle->gameObject()->activeSelf() != show) muzzle->gameObject()->SetActive(show);
}

void IslandMachineGun::OnHoldStart() { isHolding = true; }

void IslandMachineGun::OnHoldEnd() {
  isHolding = false;
  // The flash goes with the finger (it would otherwise stay lit over a silent gun).
  ShowMuzzle(false);
  // Update stops calling Fire once the hold ends, so the figure is crouched here.
  if (PlayerBoat::Instance) PlayerBoat::Instance->Cover();
}

void IslandMachineGun::Update() {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!isHolding || !gm || gm->currentPlayerState != IslandPlayerState::playerInBoat) return;
  if (gm->ammoCount <= 0) {
    ShowMuzzle(false);
    return;
  }
  ShowMuzzle(true);
  if (shotDecay > kShotFloor) {
    // With the default 0.5 start, a factor of 1 and 0.02 s frames, five frames bring the timer to
    // 0.4 and a shot falls due: one each 0.1 s.
    shotDecay -= shotRateFactor * engine::Time::deltaTime;
    if (shotDecay <= kShotDue + kDueSlack) Shoot();
  }
  if (PlayerBoat::Instance) PlayerBoat::Instance->Fire();
}

void IslandMachineGun::Shoot() {
  engine::Log::Debug("shoot");
  IslandCameraManager* cams = IslandCameraManager::Instance.get();
  engine::Camera* cam = cams ? cams->mainCamera.get() : nullptr;
  std::optional<GunnerHit> shot;
  if (cam && firePos)
    shot = GunnerShot(cam->transform(), firePos->position(), kShotRange, shotMask, transform());
  if (shot) {
    const engine::RaycastHit& hit = shot->hit;
    DrawShot(hit.point, hit.normal);
    DamageInfo info;
    info.location = hit.point;
    info.direction = shot->direction;
    info.damage = damage;
    info.bodyPart = hit.collider;
    engine::SendMessageUpwards(hit.gameObject(), &IHitCallback::HitCallback, info);
  }
  // A miss restarts the timer too, so the cadence holds. Time past the mark is dropped, so a long
  // frame still gives one shot.
  shotDecay = originalShotDecay;
}

void IslandMachineGun::DrawShot(const engine::Vec3& p, const engine::Vec3& n) {
  // firePos needs no test here: Shoot has a hit to pass on only when firePos is set.
  const engine::Vec3 from = firePos->position();
  const engine::Vec3 look = DirectionTo(from, p);
  const engine::Quat rot =
      glm::length(look) > 0 ? engine::math::LookRotation(look) : engine::Quat(1, 0, 0, 0);
  if (engine::Object* tracer = engine::Instantiate(bulletObj, from, rot))
    if (auto* b = tracer->GetComponent<MachineGunBullet>()) b->Init(from, p, n);
  if (AudioManager* audio = AudioManager::instance.get();
      audio && gunAudioIndex >= 0 && gunAudioIndex < static_cast<int>(audio->gunAudio.size()) &&
      audio->gunAudio[static_cast<size_t>(gunAudioIndex)])
    audio->gunAudio[static_cast<size_t>(gunAudioIndex)]->Play();
  if (IslandGameManager* gm = IslandGameManager::Instance.get()) gm->UpdateAmmoCount(-1);
}

}  // namespace game
