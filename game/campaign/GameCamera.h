#pragma once
// The level camera on the main camera: trails the running player, turns with the path at marked
// corners, and while the player fires becomes an over-the-shoulder aim view steered by dragging.
// Its heading (angleH + currentCamRotate) is what the shots and the body turn follow.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

class CameraBehaviour;

class GameCamera : public engine::Component {
 public:
  // Which way the path runs relative to the level's start direction.
  enum class CAM_DIRECTION : int { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

  static inline engine::Ref<GameCamera> Instance;

  engine::Ref<CameraBehaviour> cameraBehaviour;
  engine::Ref<engine::Transform> player;  // the followed character
  engine::Ref<engine::Transform> cam;     // own transform
  engine::Vec3 offset{0, 0, 0};           // camera minus player position while trailing
  engine::Vec3 pivotOffset{0, 1.7f, 0};
  engine::Vec3 camOffset{0.4f, 0, -2};
  engine::Vec3 smoothPivotOffset{0, 1.7f, 0};
  engine::Vec3 smoothCamOffset{0.4f, 0, -2};
  float angleH = 0;            // horizontal aim angle relative to the path direction, degrees
  float angleV = 0;            // vertical aim angle, positive upwards
  float currentCamRotate = 0;  // sum of the corner turns, degrees
  CAM_DIRECTION currentDirection = CAM_DIRECTION::UP;
  float minHorizontalAngle = -60;
  float maxHorizontalAngle = 30;
  float minVerticalAngle = -60;
  float maxVerticalAngle = 30;
  float targetMaxVerticalAngle = 30;
  float minHorizontalAngleJeep = -60;
  float maxHorizontalAngleJeep = 30;
  float minVerticalAngleJeep = -60;
  float maxVerticalAngleJeep = 30;

  // Set-up: needs the level controller and the scene-set player.
  void Awake() override;
  void OnDestroy() override;
  // After the agents and tweens of the frame have moved things.
  void LateUpdate() override { UpdateCamera(); }

  void UpdateCamera();
  // offset = camera position - the level controller's player position.
  void CaculateOffset();
  void TurnLeftCam();
  void TurnRightCam();
  // Places the camera for the follow, win and death views from their anchors.
  void SwithCamFollowDirection();
  void SwithWinCam();
  void SwithDieCam();

  void Fields(engine::FieldVisitor& v) override;

 private:
  // The drag of the first touch (or of the held mouse) this frame, added to the aim angles.
  void DragInput();
  // The aim orientation from the angles and the corner turns.
  engine::Quat AimRotation() const;
  void SetOffsetFromAnchor();
  // The view's anchor offset turned to the current direction; false for DOWN (undefined).
  bool DirectionalOffset(const engine::Vec3& a, float depthScale, engine::Vec3& out) const;
  engine::Transform* LevelPlayer() const;
  engine::Transform* Vehicle() const;

  engine::Tween followTween_;
  engine::Tween bossMove_, bossTurn_;
  engine::Vec3 bossTarget_{0, 0, 0};
  engine::Vec3 bossEuler_{0, 0, 0};
  bool bossStarted_ = false;
  friend class CameraBehaviour;
};

}  // namespace game
