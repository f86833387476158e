#pragma once
// Virtual cameras and the brain that drives a real camera from them. Each LateUpdate the brain
// makes the highest-priority active virtual camera live (ties: the most recently activated),
// blends to it (cut or eased) and copies its pose and lens to the real camera.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Where a virtual camera stands and looks, and with which lens.
struct CameraState {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
};

class VirtualCamera : public Component {
 public:
  // Space of followOffset.
  enum class BindingMode {
    WorldSpace,               // a fixed world offset from the target
    LockToTarget,             // in the target's space (turns with it)
    LockToTargetWithWorldUp,  // in the target's space, turning with its yaw only
  };

  struct LensSettings {
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    void Fields(FieldVisitor& v);
  };

  int priority = 10;
  // With a follow target the camera keeps followOffset from it; without, it stays where its
  // own transform puts it (tweens may move it).
  Ref<Transform> follow;
  // With a look-at target the camera turns to it; without, it keeps its transform's rotation.
  Ref<Transform> lookAt;
  LensSettings lens;
  BindingMode bindingMode = BindingMode::LockToTarget;
  Vec3 followOffset{0, 0, -10};
  // Roughly the seconds to close a gap (0: rigid).
  float followDamping = 1;
  float aimDamping = 0.5f;
  // Added to the look-at target's position (in its space).
  Vec3 lookAtOffset{0, 0, 0};

  VirtualCamera();
  ~VirtualCamera() override;

  // Live on any brain (including as the camera being blended from).
  bool IsLive() const;
  // Ranks first among cameras of equal priority, as if just activated.
  void Prioritize();
  // The next update places the camera without damping.
  void InvalidateState() { stateValid_ = false; }
  // The camera's current state (updated by the brain while live).
  const CameraState& state() const { return state_; }
  // Order of activation; later is larger.
  uint64_t activationOrder() const { return activationOrder_; }
  // Moves towards the follow and look-at targets by dt and writes the pose to the transform.
  void UpdateState(float dt);

  // Every live virtual camera object, in creation order.
  static const std::vector<VirtualCamera*>& All();

  void OnEnable() override;
  void Fields(FieldVisitor& v) override;

 private:
  CameraState state_;
  bool stateValid_ = false;
  uint64_t activationOrder_ = 0;
};

class CameraBrain : public Component {
 public:
  enum class BlendStyle { Cut, EaseInOut, Linear };
  struct Blend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 0.5f;  // seconds
    void Fields(FieldVisitor& v);
  };

  // How a change of live camera is shown.
  Blend defaultBlend;
  // Blend on real time instead of scaled time.
  bool ignoreTimeScale = false;

  CameraBrain();
  ~CameraBrain() override;

  // The live virtual camera (the one blended to, during a blend), or null.
  VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
  bool IsLive(const VirtualCamera* vcam) const;
  bool IsBlending() const { return blending_; }
  // What the brain last gave the camera.
  const CameraState& outputState() const { return output_; }
  // Picks the live camera, advances blends by dt and drives the camera (LateUpdate does this).
  void ManualUpdate(float dt);

  // Every live brain, in creation order.
  static const std::vector<CameraBrain*>& All();

  void LateUpdate() override;
  void Fields(FieldVisitor& v) override;

 private:
  VirtualCamera* Choose() const;
  void Apply(const CameraState& s);
  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;  // blending from this camera while it stays active
  CameraState fromState_;    // or from this frozen state
  bool blending_ = false;
  float blendElapsed_ = 0;
  float blendTime_ = 0;
  BlendStyle blendStyle_ = BlendStyle::Cut;
  CameraState output_;
  bool hasOutput_ = false;
};

}  // namespace engine
