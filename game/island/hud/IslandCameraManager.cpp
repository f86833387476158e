/*
 * Aims the boat camera from drags in Update and places the island camera in LateUpdate; the player
 * state held by IslandGameManager decides which of the two acts. A drag passes through DragRule
 * onto the pivot, and the gun then copies the pivot's yaw but not its pitch.
 */
#include "game/island/hud/IslandCameraManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/island/IslandGameManager.h"
#include "game/save/PlayerOptions.h"

namespace game {

engine::Ref<IslandCameraManager> IslandCameraManager::Instance;

void IslandCameraManager::Fields(engine::FieldVisitor& v) {
  v("mainCamera", mainCamera);
  v("boatCamera", boatCamera);
  v("islandCamera", islandCamera);
  v("cameraRoot", cameraRoot);
  v("boatGun", boatGun);
  v("islandCameraOffset", islandCameraOffset);
}

void IslandCameraManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void IslandCameraManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

engine::Vec3 IslandCameraManager::DragRule(engine::Vec3 e, engine::Vec2 d, float t,
                                           float sensitivity) {
  // A drag of 30 pixels to the right over a 0.02 s frame at sensitivity 1 gives k = 0.04 and turns
  // the yaw by 1.2 degrees.
  float k = t * kDragFactor * sensitivity;
  engine::Vec3 out(engine::math::Repeat360(e.x - k * d.y), engine::math::Repeat360(e.y + k * d.x),
                   e.z);
  // Angles run from 0 to 360, so 60 up reads as 300: a pitch of 43 goes back to 40, one of 299 to
  // 300.
  if (out.x >= 40 && out.x < 70) out.x = 40;
  if (out.x > 280 && out.x <= 300) out.x = 300;
  return out;
}

void IslandCameraManager::Update() {
  bool held = engine::Input::GetMouseButton(0);
  // Read as each press begins: the pause screen's settings may change it in the middle of a
  // run, and a read of the store every frame of a drag is wasted.
  if (held && !held_) sensitivity_ = PlayerOptions::AimSensitivity();
  // Updated before the returns below, so a press that starts over a button or ashore is tracked
  // too.
  held_ = held;
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!gm || !cameraRoot || gm->currentPlayerState != IslandPlayerState::playerInBoat) return;
  if (!held || gm->IsPointerOverUIObject()) return;
  engine::Vec2 d = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).deltaPosition
                                                   : engine::Input::mouseDelta();
  cameraRoot->SetLocalEulerAngles(
      DragRule(cameraRoot->localEulerAngles(), d, engine::Time::deltaTime, sensitivity_));
  if (boatGun) boatGun->SetLocalEulerAngles({0, cameraRoot->localEulerAngles().y, 0});
}

void IslandCameraManager::LateUpdate() {
  IslandGameManager* gm = IslandGameManager::Instance.get();
  if (!gm || !islandCamera || !gm->playerIsland ||
      gm->currentPlayerState != IslandPlayerState::playerInIsland)
    return;
  engine::Vec3 figure = gm->playerIsland->transform.position();
  engine::Transform& cam = islandCamera->transform;
  cam.SetPosition(figure + islandCameraOffset);
  // The direction depends on the offset alone, so walking does not turn the view; the offset must
  // not be zero, which has no direction.
  cam.SetRotation(engine::math::LookRotation(-islandCameraOffset));
}

}  // namespace game
