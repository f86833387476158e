#pragma once
// A low-poly humanoid built from primitives under its object (feet at the object's origin,
// facing +Z), posed from the state of an Animator: stand, walk, run, crouch, shoot, die, hang,
// sit. Content maps state names to poses:
//   {"type": "PosedFigure", "fields": {"shirtColor": "#3060A0",
//     "poses": [{"state": "idle", "pose": "Stand"}, {"state": "cover", "pose": "Crouch"}]}}
// States not in the table are matched by name ("run" -> Run, "hide" -> Crouch, "death" -> Die);
// anything else stands. The figure's material colour tints every part (a hit flash turns the
// whole body red). Joints are child objects by name ("HandR", "Head", ...) for attachments.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Animator;

class PosedFigure : public RenderComponent {
 public:
  enum class Pose { Stand, Walk, Run, Crouch, Shoot, CrouchShoot, Die, Hang, Sit, Count };

  struct PoseEntry {
    std::string state;
    std::string pose;
    void Fields(FieldVisitor& v);
  };

  float height = 1.8f;  // metres, feet to crown
  float bulk = 1;       // width of torso and limbs
  Color skinColor{0.93f, 0.76f, 0.62f, 1};
  Color hairColor{0.25f, 0.17f, 0.10f, 1};
  Color shirtColor{0.30f, 0.42f, 0.30f, 1};
  Color pantsColor{0.28f, 0.26f, 0.22f, 1};
  Color bootColor{0.15f, 0.13f, 0.11f, 1};
  std::vector<PoseEntry> poses;
  // Pose when there is no animator (or no state yet).
  std::string defaultPose = "Stand";
  // The animator to follow; empty: this object's or the nearest parent's.
  Ref<Animator> animator;

  // Beyond this distance from the main camera a figure is posed every fourth frame.
  static constexpr float kFarDistance = 90;

  PosedFigure() = default;
  void Awake() override;
  void LateUpdate() override;
  void Fields(FieldVisitor& v) override;

  // Applies the colour fields to the parts again (after changing them in code).
  void ApplyColors();
  // Poses the joints now for a pose at a phase (0..1 through its clip), blended with another.
  void ApplyPose(Pose a, float phaseA, Pose b = Pose::Stand, float phaseB = 0, float weightB = 0);
  // The pose for a state name: the table, then the name itself, then defaultPose.
  Pose PoseForState(std::string_view state) const;
  static bool ParsePose(std::string_view name, Pose& out);
  static const char* PoseName(Pose p);
  // The pose currently shown (the dominant one during a blend).
  Pose currentPose() const { return shown_; }
  // Joint by name: Body, Hips, Spine, Head, ArmL, ForearmL, HandL, ArmR, ForearmR, HandR, LegL,
  // ShinL, FootL, LegR, ShinR, FootR. Null before Awake.
  Transform* Joint(std::string_view name) const;

 private:
  struct Angles;
  void Build();
  Animator* GetComponentInParentAnimator() const;
  Angles Evaluate(Pose p, float phase) const;
  Transform* Part(Transform* parent, const char* name, Vec3 localPos);
  MeshRenderer* Shape(Transform* joint, const char* name, Mesh::Primitive prim, Vec3 centre,
                      Vec3 size, const Color* color);

  struct Painted {
    Ref<MeshRenderer> renderer;
    const Color* color;
  };
  std::vector<Painted> painted_;
  std::vector<std::pair<std::string, Transform*>> joints_;
  Pose shown_ = Pose::Stand;
  // Last pose inputs: an unchanged pose leaves the transforms untouched.
  struct Key {
    Pose a, b;
    float phaseA, phaseB, weight;
    bool operator==(const Key&) const = default;
  };
  Key last_{Pose::Count, Pose::Count, -1, -1, -1};
  // The joints a pose turns, found once after the build.
  struct Rig {
    Transform *body = nullptr, *hips = nullptr, *spine = nullptr, *head = nullptr;
    Transform *armL = nullptr, *armR = nullptr, *foreL = nullptr, *foreR = nullptr;
    Transform *legL = nullptr, *legR = nullptr, *shinL = nullptr, *shinR = nullptr;
    Transform *footL = nullptr, *footR = nullptr;
  };
  Rig rig_;
  // Staggers the far figures' posing over the frames.
  unsigned stagger_ = 0;
  bool built_ = false;
  // Lengths from height.
  float thigh_ = 0, shin_ = 0, torso_ = 0, upperArm_ = 0, forearm_ = 0, head_ = 0;
};

}  // namespace engine
