/*
 * Records the camera mode and, for most modes, moves the camera to a scene anchor or has
 * GameCamera place itself. GameCamera::UpdateCamera reads the mode and, in Ready, Win and Death,
 * calls the matching switch again on each update, so those three must bear repeating. Where
 * CaculateOffset is used it comes last, because it measures from wherever the camera then stands.
 */
#include "game/campaign/CameraBehaviour.h"

#include <iterator>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"

namespace game {

using engine::Transform;
using engine::Vec3;

void CameraBehaviour::Fields(engine::FieldVisitor& v) {
  v("gameCamera", gameCamera);
  v("cameraState", cameraState);
  v("readyCameraTrans", readyCameraTrans);
  v("tpsCameraTrans", tpsCameraTrans);
  v("winCameraTrans", winCameraTrans);
  v("dieCameraTrans", dieCameraTrans);
  v("jeepShootCameraTrans", jeepShootCameraTrans);
  v("trainShootCameraTrans", trainShootCameraTrans);
  v("bossPosition", bossPosition);
  v("bossRotation", bossRotation);
}

void CameraBehaviour::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  if (!gameCamera) gameCamera = GetComponent<GameCamera>();
}

void CameraBehaviour::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the pointer to the
  // first instance.
  if (instance.get() == this) instance = nullptr;
}

const char* CameraBehaviour::StateName(CAMERA_STATE s) {
  // Indexed by the enum's value, so the order must follow CAMERA_STATE: 5 gives Train, and 11
  // falls outside and gives "?".
  static const char* const names[] = {"Ready",    "Fps",   "ThirdPerson", "Jeep",
                                      "JeepMove", "Train", "TrainMove",   "Death",
                                      "Shop",     "Win",   "LookBoss"};
  int i = static_cast<int>(s);
  return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "?";
}

Transform* CameraBehaviour::Cam() const { return gameCamera ? &gameCamera->transform() : nullptr; }

// Copies the position only; a missing camera or anchor leaves everything as it was.
void CameraBehaviour::PlaceAt(const engine::Ref<Transform>& anchor) {
  Transform* c = Cam();
  if (c && anchor) c->SetPosition(anchor->position());
}

void CameraBehaviour::SwitchReady() {
  cameraState = CAMERA_STATE::Ready;
  PlaceAt(readyCameraTrans);
}

void CameraBehaviour::Switch3RD() {
  if (gameCamera) {
    gameCamera->SwithCamFollowDirection();
    gameCamera->CaculateOffset();
  }
  cameraState = CAMERA_STATE::ThirdPerson;
}

void CameraBehaviour::SwitchJeepShot() {
  cameraState = CAMERA_STATE::Jeep;
  PlaceAt(jeepShootCameraTrans);
  if (gameCamera) gameCamera->CaculateOffset();
}

void CameraBehaviour::SwitchTrainShot() {
  cameraState = CAMERA_STATE::Train;
  PlaceAt(trainShootCameraTrans);
  if (gameCamera) gameCamera->CaculateOffset();
}

void CameraBehaviour::SwitchTrainMove() {
  cameraState = CAMERA_STATE::TrainMove;
  PlaceAt(trainShootCameraTrans);
  if (Transform* c = Cam()) engine::Tweens::Rotate(*c, Vec3(0, 0, 0), 0.1f);
}

void CameraBehaviour::SwitchWin() {
  cameraState = CAMERA_STATE::Win;
  if (!gameCamera) return;
  gameCamera->transform().SetRotation(engine::math::Euler(0, gameCamera->currentCamRotate, 0));
  gameCamera->SwithWinCam();
}

void CameraBehaviour::SwitchDie() {
  cameraState = CAMERA_STATE::Death;
  if (!gameCamera) return;
  // SwithDieCam sets no rotation, so this yaw is the one the death view keeps.
  gameCamera->transform().SetRotation(engine::math::Euler(0, gameCamera->currentCamRotate, 0));
  gameCamera->SwithDieCam();
}

// Prepares the two anchors and the mode; the glide itself starts in UpdateCamera, which compares
// the anchors with those of the last glide.
void CameraBehaviour::SwitchLookBoss(Transform* target) {
  GameManager* gm = GameManager::Instance.get();
  GameLevelData* level = gm ? gm->levelData.get() : nullptr;
  if (target && level && bossPosition) {
    Vec3 off = level->bossCameraOffset;
    Vec3 t = target->position();
    // x and z are measured from the target, but the height builds on the anchor's own: anchor
    // height 2 with off.y 3 gives 5.
    bossPosition->SetPosition(Vec3(t.x + off.x, bossPosition->position().y + off.y, t.z + off.z));
  }
  if (level && bossRotation) bossRotation->SetPosition(level->bossCameraRotation);
  cameraState = CAMERA_STATE::LookBoss;
}

// UpdateCamera has no case for Fps, so it leaves the camera where this places it.
void CameraBehaviour::SwitchFps() {
  cameraState = CAMERA_STATE::Fps;
  PlaceAt(tpsCameraTrans);
  if (gameCamera) gameCamera->CaculateOffset();
}

}  // namespace game
