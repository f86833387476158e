#pragma once
// The level camera's mode switcher: places the main camera at the scene's anchor for the view
// the moment needs and records the mode; GameCamera does the per-frame work of that mode.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace game {

class GameCamera;

class CameraBehaviour : public engine::Component {
 public:
  enum class CAMERA_STATE : int {
    Ready = 0,
    Fps = 1,
    ThirdPerson = 2,
    Jeep = 3,
    JeepMove = 4,
    Train = 5,
    TrainMove = 6,
    Death = 7,
    Shop = 8,
    Win = 9,
    LookBoss = 10,
  };

  static inline engine::Ref<CameraBehaviour> instance;

  engine::Ref<GameCamera> gameCamera;
  CAMERA_STATE cameraState = CAMERA_STATE::Ready;
  engine::Ref<engine::Transform> readyCameraTrans;
  // Read as offset vectors: y height, z distance along the path.
  engine::Ref<engine::Transform> tpsCameraTrans;
  engine::Ref<engine::Transform> winCameraTrans;
  engine::Ref<engine::Transform> dieCameraTrans;
  engine::Ref<engine::Transform> jeepShootCameraTrans;
  engine::Ref<engine::Transform> trainShootCameraTrans;  // moved sideways at each train move
  engine::Ref<engine::Transform> bossPosition;           // target position of the boss view
  engine::Ref<engine::Transform> bossRotation;           // its position holds Euler angles

  void Awake() override;
  void OnDestroy() override;

  void SwitchReady();
  void Switch3RD();
  void SwitchJeepShot();
  void SwitchTrainShot();
  void SwitchTrainMove();
  void SwitchWin();
  void SwitchDie();
  void SwitchLookBoss(engine::Transform* target);
  void SwitchFps();
  // Modes nothing enters.
  void SwitchShop() {}
  void SwitchJeepMove() {}
  void SwitchDeath() {}
  void SwitchState(CAMERA_STATE) {}

  static const char* StateName(CAMERA_STATE s);

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Transform* Cam() const;
  void PlaceAt(const engine::Ref<engine::Transform>& anchor);
};

}  // namespace game
