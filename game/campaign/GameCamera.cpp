/*
 * Moves the level camera according to the mode in CameraBehaviour and the state in GameManager.
 * While shooting, a drag changes angleH and angleV, which are clamped and then give both rotation
 * and position; while the player runs, a tween trails the player at the stored offset. That offset
 * comes from CaculateOffset or, after a turn of the path, from SetOffsetFromAnchor. The follow,
 * win and death views place the camera through DirectionalOffset, which reads currentDirection, so
 * a turn must be recorded before any of them is placed.
 */
#include "game/campaign/GameCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/hud/UIManager.h"
#include "game/save/PlayerOptions.h"

namespace game {

using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;
using CS = CameraBehaviour::CAMERA_STATE;
using GS = GameManager::GAME_STATE;

namespace {
constexpr float kDragFactor = 3;  // degrees per pixel per second of frame time
constexpr float kTrainLimit = 50;

bool HudPaused() { return UIManager::Instance && UIManager::Instance->isPause; }

Quat Yaw(float degrees) { return math::Euler(0, degrees, 0); }
}  // namespace

void GameCamera::Fields(engine::FieldVisitor& v) {
  v("cameraBehaviour", cameraBehaviour);
  v("player", player);
  v("pivotOffset", pivotOffset);
  v("camOffset", camOffset);
  v("angleH", angleH);
  v("angleV", angleV);
  v("currentCamRotate", currentCamRotate);
  v("currentDirection", currentDirection);
  v("minHorizontalAngle", minHorizontalAngle);
  v("maxHorizontalAngle", maxHorizontalAngle);
  v("minVerticalAngle", minVerticalAngle);
  v("maxVerticalAngle", maxVerticalAngle);
  v("minHorizontalAngleJeep", minHorizontalAngleJeep);
  v("maxHorizontalAngleJeep", maxHorizontalAngleJeep);
  v("minVerticalAngleJeep", minVerticalAngleJeep);
  v("maxVerticalAngleJeep", maxVerticalAngleJeep);
}

void GameCamera::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  cam = &transform();
  // Null without a GameManager or its player; the player field then stands in, and with neither
  // the offset is zero.
  Transform* levelPlayer = LevelPlayer();
  if (!levelPlayer) levelPlayer = player.get();
  // Has to be measured before the next line moves the camera, or the distance set up in the scene
  // would be lost.
  offset = levelPlayer ? transform().position() - levelPlayer->position() : Vec3(0);
  if (player) transform().SetPosition(player->position() + pivotOffset + camOffset);
  transform().SetRotation(Quat(1, 0, 0, 0));
  // The aiming branches read these copies, so changing pivotOffset, camOffset or maxVerticalAngle
  // after Awake does not by itself alter the view.
  smoothPivotOffset = pivotOffset;
  smoothCamOffset = camOffset;
  targetMaxVerticalAngle = maxVerticalAngle;
  // Signed, so a player facing a little left of +Z starts inside the clamps.
  angleH = player ? math::DeltaAngle(0, player->eulerAngles().y) : 0;
  currentCamRotate = 0;
  currentDirection = CAM_DIRECTION::UP;
}

void GameCamera::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

Transform* GameCamera::LevelPlayer() const {
  GameManager* gm = GameManager::Instance.get();
  return gm && gm->player ? &gm->player->transform() : nullptr;
}

Transform* GameCamera::Vehicle() const {
  GameManager* gm = GameManager::Instance.get();
  return gm && gm->levelData ? gm->levelData->playerCar.get() : nullptr;
}

// Stores the camera's present distance from the level player, so move the camera first; without a
// player the old offset stays.
void GameCamera::CaculateOffset() {
  Transform* p = LevelPlayer();
  if (p) offset = transform().position() - p->position();
}

void GameCamera::DragInput() {
  Vec3 drag(0);
  // Touch takes precedence: while a finger is down the mouse is not read, so one gesture cannot
  // count twice. Only the first finger turns the view, and only while it moves.
  if (engine::Input::touchCount() > 0) {
    engine::Touch t = engine::Input::GetTouch(0);
    if (t.phase != engine::TouchPhase::Moved) return;
    drag = Vec3(t.deltaPosition, 0);
  } else if (engine::Input::GetMouseButton(0)) {
    // A desktop pointer drags like a finger.
    drag = Vec3(engine::Input::mouseDelta(), 0);
  }
  if (drag.x == 0 && drag.y == 0) return;
  // The player's own sensitivity scales the turn per pixel.
  float factor = kDragFactor * PlayerOptions::AimSensitivity();
  float dt = engine::Time::deltaTime;
  // At sensitivity 1, a 10 pixel drag in a 1/60 s frame adds 10 * 3 / 60 = 0.5 degrees.
  angleH += dt * (drag.x * factor);
  angleV += dt * (drag.y * factor);
}

// angleH is relative to the path's heading, so its clamps turn with the path: angleH 10 after one
// right turn gives a yaw of 100.
Quat GameCamera::AimRotation() const { return math::Euler(-angleV, angleH + currentCamRotate, 0); }

void GameCamera::UpdateCamera() {
  if (HudPaused()) return;
  CameraBehaviour* behaviour = cameraBehaviour.get();
  if (!behaviour) behaviour = CameraBehaviour::instance.get();
  if (!behaviour) return;
  GameManager* gm = GameManager::Instance.get();
  // Without a manager the state is READY, so the aiming branches do nothing, while Ready, Death,
  // Win and LookBoss still work.
  GS state = gm ? gm->currentGameState : GS::READY;
  Transform& c = transform();

  switch (behaviour->cameraState) {
    case CS::Ready:
      c.SetRotation(Quat(1, 0, 0, 0));
      // Copies the anchor's position again on each update, so the camera keeps up with an anchor
      // that moves.
      behaviour->SwitchReady();
      break;
    case CS::ThirdPerson: {
      if (state == GS::PLAYER_MOVING && player) {
        // A fresh one-second tween each frame trails the runner smoothly.
        followTween_.Kill();
        followTween_ = engine::Tweens::Move(c, player->position() + offset, 1);
        c.LookAt(player->position() + Vec3(0, 1.7f, 0));
      }
      if (state != GS::SHOOTING || !player) break;
      // The last follow tween may have most of its second left and would pull against the direct
      // placement below.
      followTween_.Kill();
      DragInput();
      angleH = math::Clamp(angleH, minHorizontalAngle, maxHorizontalAngle);
      angleV = math::Clamp(angleV, minVerticalAngle, targetMaxVerticalAngle);
      Quat r = AimRotation();
      c.SetRotation(r);
      // The pivot arm turns by angleH alone and stays level, while the camera arm takes the whole
      // aim, so pitching swings the camera around the pivot.
      c.SetPosition(player->position() + Yaw(angleH) * smoothPivotOffset + r * smoothCamOffset);
      break;
    }
    case CS::Jeep: {
      if (state != GS::SHOOTING) break;
      DragInput();
      angleH = math::Clamp(angleH, minHorizontalAngleJeep, maxHorizontalAngleJeep);
      angleV = math::Clamp(angleV, minVerticalAngleJeep, maxVerticalAngleJeep);
      Quat r = AimRotation();
      c.SetRotation(r);
      Transform* car = Vehicle();
      // The rotation is already applied, so without a vehicle the player can still look around
      // from where the camera stands.
      if (!car) break;
      // Works on a copy, leaving the shared offset alone: (0, 1, -3) becomes (0, 3, -1.5).
      Vec3 o(smoothCamOffset.x, smoothCamOffset.y + 2, smoothCamOffset.z + 1.5f);
      c.SetPosition(car->position() + Yaw(angleH) * smoothPivotOffset + r * o);
      break;
    }
    case CS::Train: {
      if (state != GS::SHOOTING) break;
      DragInput();
      angleH = math::Clamp(angleH, -kTrainLimit, kTrainLimit);
      angleV = math::Clamp(angleV, -kTrainLimit, kTrainLimit);
      Quat r = AimRotation();
      c.SetRotation(r);
      Transform* car = Vehicle();
      if (!car) break;
      Vec3 o(smoothCamOffset.x, smoothCamOffset.y + 2, smoothCamOffset.z - 2);
      // Sits further back than the jeep view: a z of -3 becomes -5, and the pivot arm is half as
      // long again.
      c.SetPosition(car->position() + 1.5f * (Yaw(angleH) * smoothPivotOffset) + r * o);
      break;
    }
    case CS::Death:
      c.SetRotation(Yaw(currentCamRotate));
      behaviour->SwitchDie();
      break;
    case CS::Win:
      c.SetRotation(Yaw(currentCamRotate));
      behaviour->SwitchWin();
      break;
    case CS::LookBoss: {
      if (!behaviour->bossPosition || !behaviour->bossRotation) break;
      Vec3 target = behaviour->bossPosition->position();
      Vec3 euler = behaviour->bossRotation->position();
      // One glide per framing: restarting an ease-in tween every frame would barely move it.
      if (bossStarted_ && target == bossTarget_ && euler == bossEuler_) break;
      float duration = gm && gm->levelData ? gm->levelData->bossCameraDuration : 0;
      // The earlier glide must end first, or two tweens would drive the same transform toward
      // different targets.
      bossMove_.Kill();
      bossTurn_.Kill();
      bossTurn_ = engine::Tweens::Rotate(c, euler, duration).SetEase(engine::Ease::InSine);
      bossMove_ = engine::Tweens::Move(c, target, duration).SetEase(engine::Ease::InSine);
      bossTarget_ = target;
      bossEuler_ = euler;
      // Covers the first framing, when the stored target and angles do not yet come from a glide.
      bossStarted_ = true;
      break;
    }
    default:
      break;
  }
}

// Turns an anchor's height and depth into an offset for the current direction, ignoring its x.
// With z -4 and scale 1, UP gives (0, y, -4), LEFT (4, y, 0) and RIGHT (-4, y, 0). DOWN returns
// false and leaves out untouched, so each caller decides what happens then.
bool GameCamera::DirectionalOffset(const Vec3& a, float depthScale, Vec3& out) const {
  float d = depthScale * a.z;
  switch (currentDirection) {
    case CAM_DIRECTION::UP:
      out = Vec3(0, a.y, d);
      return true;
    case CAM_DIRECTION::LEFT:
      out = Vec3(-d, a.y, 0);
      return true;
    case CAM_DIRECTION::RIGHT:
      out = Vec3(d, a.y, 0);
      return true;
    case CAM_DIRECTION::DOWN:
      return false;
  }
  return false;
}

void GameCamera::SetOffsetFromAnchor() {
  CameraBehaviour* b = cameraBehaviour ? cameraBehaviour.get() : CameraBehaviour::instance.get();
  if (!b || !b->tpsCameraTrans) return;
  Vec3 t = b->tpsCameraTrans->position();
  // DOWN gets its offset here, with the depth mirrored: z -4 becomes 4.
  if (!DirectionalOffset(t, 1, offset)) offset = Vec3(0, t.y, -t.z);
}

void GameCamera::TurnLeftCam() {
  switch (currentDirection) {
    case CAM_DIRECTION::UP:
      currentDirection = CAM_DIRECTION::LEFT;
      break;
    case CAM_DIRECTION::LEFT:
      currentDirection = CAM_DIRECTION::DOWN;
      break;
    case CAM_DIRECTION::RIGHT:
      currentDirection = CAM_DIRECTION::UP;
      break;
    case CAM_DIRECTION::DOWN:
      break;
  }
  currentCamRotate -= 90;
  // Must follow the direction change it reads: from UP to LEFT, an anchor with z -4 moves the
  // offset from (0, y, -4) to (4, y, 0).
  SetOffsetFromAnchor();
}

void GameCamera::TurnRightCam() {
  switch (currentDirection) {
    case CAM_DIRECTION::UP:
      currentDirection = CAM_DIRECTION::RIGHT;
      break;
    case CAM_DIRECTION::LEFT:
      currentDirection = CAM_DIRECTION::UP;
      break;
    case CAM_DIRECTION::RIGHT:
      currentDirection = CAM_DIRECTION::DOWN;
      break;
    case CAM_DIRECTION::DOWN:
      break;
  }
  // Adds up without wrapping: two right turns from the start make 180.
  currentCamRotate += 90;
  SetOffsetFromAnchor();
}

void GameCamera::SwithCamFollowDirection() {
  CameraBehaviour* b = cameraBehaviour ? cameraBehaviour.get() : CameraBehaviour::instance.get();
  if (!b || !b->tpsCameraTrans || !player) return;
  Vec3 o;
  // When the direction is DOWN the camera stays put, and the CaculateOffset call in Switch3RD then
  // measures from there.
  if (DirectionalOffset(b->tpsCameraTrans->position(), 1, o))
    transform().SetPosition(player->position() + o);
}

void GameCamera::SwithWinCam() {
  CameraBehaviour* b = cameraBehaviour ? cameraBehaviour.get() : CameraBehaviour::instance.get();
  if (!b || !b->winCameraTrans || !player) return;
  Vec3 p = player->position();
  // Aims from the position held before the move below; UpdateCamera repeats this in Win mode, so
  // the next call aims from the new place.
  transform().LookAt(Vec3(p.x, 1.6f, p.z));
  Vec3 o;
  if (DirectionalOffset(b->winCameraTrans->position(), 1, o)) transform().SetPosition(p + o);
}

void GameCamera::SwithDieCam() {
  CameraBehaviour* b = cameraBehaviour ? cameraBehaviour.get() : CameraBehaviour::instance.get();
  if (!b || !b->dieCameraTrans || !player) return;
  Vec3 o;
  // Doubles the depth but not the height: an anchor with z -4 puts the camera 8 units from the
  // player along the path.
  if (DirectionalOffset(b->dieCameraTrans->position(), 2, o))
    transform().SetPosition(player->position() + o);
}

}  // namespace game
