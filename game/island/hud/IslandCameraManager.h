#pragma once
// The island mode's cameras: the boat camera, whose pivot a drag on the battlefield turns (and
// the gun with it), and the island camera that follows the figure on foot.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

class IslandCameraManager : public engine::Component {
 public:
  static constexpr float kDragFactor = 2;  // degrees per pixel per second of frame time
  static engine::Ref<IslandCameraManager> Instance;

  engine::Ref<engine::Camera> mainCamera;     // its forward direction aims the gun
  engine::Ref<engine::Object> boatCamera;     // on while aboard
  engine::Ref<engine::Object> islandCamera;   // on while ashore
  engine::Ref<engine::Transform> cameraRoot;  // the pivot a drag turns
  engine::Ref<engine::Transform> boatGun;     // the gun model, turned with the pivot
  // Where the island camera stands from the figure on foot (world space); it looks at the figure.
  engine::Vec3 islandCameraOffset{0, 9.5f, -11};

  void Awake() override;
  void OnDestroy() override;
  // The drag aims the boat camera, times PlayerOptions::AimSensitivity().
  void Update() override;
  // The island camera follows the figure on foot.
  void LateUpdate() override;

  // The pivot's local Euler angles after a drag of d pixels over a frame of t seconds, pitch
  // held between 40 down and 60 up.
  static engine::Vec3 DragRule(engine::Vec3 euler, engine::Vec2 d, float t, float sensitivity);

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool held_ = false;      // the screen was held last frame
  float sensitivity_ = 1;  // read from the player's options as the press began
};

}  // namespace game
