#pragma once
// The sniper: a fixed view pivot turned by dragging (within its yaw limits), a rifle whose scope
// is raised with the zoom button, and a shot at the centre of the screen. A zombie's second hit
// kills it at once or, half of the time, in slow motion with a camera following the bullet.
// After the last cartridge the rifle reloads; only then can the scope go up again.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace game {

class zombieManager;

class PlayerManager : public engine::Component {
 public:
  // The newest sniper.
  static inline engine::Ref<PlayerManager> PlayerManagerInstance;

  // Yaw limits: the view turns right up to 88 degrees and left down to 280 (yaw in [0, 360)).
  static constexpr float kYawRight = 88, kYawRightBand = 138;
  static constexpr float kYawLeft = 280, kYawLeftBand = 240;
  static constexpr float kFieldOfView = 40, kScopeFieldOfView = 25;
  // Degrees of turn per pixel of drag at the normal field of view and 1x sensitivity: the turn a
  // 60-frames-a-second phone gives, the same at any frame rate.
  static constexpr float kDegreesPerPixel = 1.0f / 60.0f;
  // Where the rifle sits in view, lowered and raised to the eye.
  static constexpr engine::Vec3 kRiflePosition{0.1f, -0.13f, 0.72f};
  static constexpr engine::Vec3 kScopePosition{0.03f, -0.13f, 0.51f};
  static constexpr float kScopeSeconds = 0.5f;
  static constexpr float kFollowBackSeconds = 1;
  static constexpr float kSlowMotion = 0.1f;

  engine::Ref<engine::VirtualCamera> followCam;
  bool disableCameraRotation = false;
  bool reload = true;
  engine::Ref<engine::Camera> mainCam;
  engine::Ref<engine::Object> snipe;
  engine::Ref<engine::Transform> bulletInitialPos;
  engine::Prefab bullet;
  engine::Ref<engine::Animator> snipeAnimator;
  engine::LayerMask bulletTargetLayer = engine::LayerMask::Everything;
  engine::Ref<engine::Transform> chosenEnemy;
  engine::Ref<engine::Transform> firstAid;
  engine::Vec3 bulletDirection{0, 0, 0};
  bool slowMotion = false;
  engine::Ref<engine::ParticleSystem> blood;
  std::vector<engine::Ref<engine::Object>> PostProcessing;
  int totalBullet = 0;
  engine::Ref<engine::VirtualCamera> gameCamera;
  engine::Vec3 raycastHit{0, 0, 0};  // the point of the last aim hit
  bool isZombieDeath = false;
  engine::Ref<zombieManager> currentZombie;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Shoot();
  void SnipeZoom();
  void ZoomOut();
  void ShowAim_HideSnipe();
  void ShowSnipe_HideAim();
  void ShowSnipe();
  void FollowCameraBack(engine::Vec3 pos);

  // Degrees of turn for one pixel of drag now: the scope's zoom and the player's setting.
  float TurnPerPixel() const;
  // A drag of d pixels (screen, y up) applied to the view, limits included.
  void Turn(engine::Vec2 d);
  // The scope is up (the overlay shows).
  bool scoped() const;
  // Shots fired, shots that hit a zombie or the crate, and second hits that ended in slow
  // motion, in this scene.
  int shots() const { return shots_; }
  int hits() const { return hits_; }
  int slowMotionKills() const { return slowMotionKills_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine LaterShowSnipeHideAim();
  void SetFieldOfView(float fov);
  void SetPost(size_t i, bool on);
  void LowerRifle();
  void PlayBlood(engine::Vec3 at);
  engine::Tween rifleTween_;
  engine::Tween followTween_;
  bool pendingShowSnipe_ = false;
  bool zooming_ = false;  // the rifle is on its way to the eye
  int shots_ = 0;
  int hits_ = 0;
  int slowMotionKills_ = 0;
};

}  // namespace game
