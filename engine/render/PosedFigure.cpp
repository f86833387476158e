/*
 * Builds a blocky human from primitive meshes on a tree of joint objects and poses it from an
 * animator's state. Awake calls Build once, and after that LateUpdate maps state names to poses
 * and hands them to ApplyPose with their phases and blend weight. Evaluate turns a pose and phase
 * into joint angles, which ApplyPose blends and writes to the joints cached in rig_. The drawing
 * itself is left to the MeshRenderer on each shape, which takes its tint from this component.
 */
#include "engine/render/PosedFigure.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Indexed by the Pose value, so the order and number of names must match the enum up to
// Pose::Count.
constexpr const char* kPoseNames[] = {"Stand",       "Walk", "Run",  "Crouch", "Shoot",
                                      "CrouchShoot", "Die",  "Hang", "Sit"};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, hence the cast for characters outside
  // ASCII.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

float Smooth(float t) {
  t = math::Clamp01(t);
  // Eases in and out with zero slope at both ends: 0.25 gives about 0.16, and 0.5 stays 0.5.
  return t * t * (3 - 2 * t);
}

}  // namespace

// Joint angles in degrees, in the body's own terms: "forward" swings a limb towards +Z.
struct PosedFigure::Angles {
  float lift = 0;                  // metres above the feet-on-ground height
  float bodyPitch = 0;             // whole body about the feet: negative falls backwards
  float bodyRoll = 0;              // sway
  bool grounded = true;            // hips lowered so the lower foot touches the ground
  float spine = 0, head = 0;       // lean and nod forward
  float armL = 0, armR = 0;        // upper arms forward (180 = straight up)
  float armOutL = 6, armOutR = 6;  // upper arms out to the side
  float elbowL = 8, elbowR = 8;    // forearms bent forward
  float legL = 0, legR = 0;        // thighs forward
  float legOutL = 0, legOutR = 0;  // thighs out to the side
  float kneeL = 0, kneeR = 0;      // shins bent back

  // Blends field by field. A field added to the struct must be added here too, or it falls back to
  // its default during a blend.
  static Angles Lerp(const Angles& a, const Angles& b, float t) {
    auto L = [t](float x, float y) { return x + (y - x) * t; };
    Angles r;
    r.lift = L(a.lift, b.lift);
    r.bodyPitch = L(a.bodyPitch, b.bodyPitch);
    r.bodyRoll = L(a.bodyRoll, b.bodyRoll);
    // A flag has no halfway value, so it switches over at the middle of the blend.
    r.grounded = t < 0.5f ? a.grounded : b.grounded;
    r.spine = L(a.spine, b.spine);
    r.head = L(a.head, b.head);
    r.armL = L(a.armL, b.armL);
    r.armR = L(a.armR, b.armR);
    r.armOutL = L(a.armOutL, b.armOutL);
    r.armOutR = L(a.armOutR, b.armOutR);
    r.elbowL = L(a.elbowL, b.elbowL);
    r.elbowR = L(a.elbowR, b.elbowR);
    r.legL = L(a.legL, b.legL);
    r.legR = L(a.legR, b.legR);
    r.legOutL = L(a.legOutL, b.legOutL);
    r.legOutR = L(a.legOutR, b.legOutR);
    r.kneeL = L(a.kneeL, b.kneeL);
    r.kneeR = L(a.kneeR, b.kneeR);
    return r;
  }
};

void PosedFigure::PoseEntry::Fields(FieldVisitor& v) {
  v("state", state);
  v("pose", pose);
}

void PosedFigure::Fields(FieldVisitor& v) {
  RenderComponent::Fields(v);
  v("height", height);
  v("bulk", bulk);
  v("skinColor", skinColor);
  v("hairColor", hairColor);
  v("shirtColor", shirtColor);
  v("pantsColor", pantsColor);
  v("bootColor", bootColor);
  v("poses", poses);
  v("defaultPose", defaultPose);
  v("animator", animator);
  // Bad names are reported but kept. PoseForState skips a table entry that does not parse, and
  // uses Stand when defaultPose does not.
  if (v.Reading()) {
    Pose p;
    std::string where = gameObject() ? gameObject()->name : std::string("?");
    for (auto& e : poses)
      if (!ParsePose(e.pose, p))
        Log::Error("PosedFigure on '" + where + "': unknown pose '" + e.pose + "' for state '" +
                   e.state + "'");
    if (!ParsePose(defaultPose, p))
      Log::Error("PosedFigure on '" + where + "': unknown defaultPose '" + defaultPose + "'");
  }
}

// Exact and case-sensitive. out is left untouched on failure, so callers can preset a fallback.
bool PosedFigure::ParsePose(std::string_view name, Pose& out) {
  for (int i = 0; i < static_cast<int>(Pose::Count); ++i)
    if (name == kPoseNames[i]) {
      out = static_cast<Pose>(i);
      return true;
    }
  return false;
}

const char* PosedFigure::PoseName(Pose p) {
  int i = static_cast<int>(p);
  return i >= 0 && i < static_cast<int>(Pose::Count) ? kPoseNames[i] : "?";
}

// Tries the most specific source first: the poses table, then a pose's own name, then words inside
// the state name, then defaultPose. Case is ignored for state names throughout. An empty state
// matches no pose name and skips the word search, so without a table entry for it the default
// applies.
PosedFigure::Pose PosedFigure::PoseForState(std::string_view state) const {
  Pose p = Pose::Stand;
  std::string s = Lower(state);
  for (auto& e : poses)
    if (Lower(e.state) == s && ParsePose(e.pose, p)) return p;
  for (int i = 0; i < static_cast<int>(Pose::Count); ++i)
    if (s == Lower(kPoseNames[i])) return static_cast<Pose>(i);
  if (!s.empty()) {
    bool crouch = Has(s, "crouch") || Has(s, "hide") || Has(s, "cover");
    bool shoot = Has(s, "shoot") || Has(s, "fire") || Has(s, "attack") || Has(s, "aim");
    // The order of these tests decides names with several hints. Death beats the rest, the
    // combined pose must come before its two halves, and shooting beats moving: "RunAttack" gives
    // Shoot, and "HideAndAim" gives CrouchShoot.
    if (Has(s, "die") || Has(s, "death") || Has(s, "dead")) return Pose::Die;
    if (Has(s, "hang") || Has(s, "rope")) return Pose::Hang;
    if (crouch && shoot) return Pose::CrouchShoot;
    if (crouch) return Pose::Crouch;
    if (shoot) return Pose::Shoot;
    if (Has(s, "run")) return Pose::Run;
    if (Has(s, "walk")) return Pose::Walk;
    if (Has(s, "sit") || Has(s, "boat") || Has(s, "drive")) return Pose::Sit;
    if (Has(s, "idle") || Has(s, "stand")) return Pose::Stand;
  }
  return ParsePose(defaultPose, p) ? p : Pose::Stand;
}

Transform* PosedFigure::Joint(std::string_view name) const {
  for (auto& [n, t] : joints_)
    if (n == name) return t;
  return nullptr;
}

// Makes a joint: an unscaled object whose origin is the point the limb turns about. The figure's
// layer is copied here once, at creation.
Transform* PosedFigure::Part(Transform* parent, const char* name, Vec3 localPos) {
  Object* o = Object::Create(name, parent);
  o->layer = gameObject()->layer;
  o->transform.SetLocalPosition(localPos);
  joints_.emplace_back(name, &o->transform);
  return &o->transform;
}

MeshRenderer* PosedFigure::Shape(Transform* joint, const char* name, Mesh::Primitive prim,
                                 Vec3 centre, Vec3 size, const Color* color) {
  Object* o = Object::Create(name, joint);
  o->layer = gameObject()->layer;
  o->transform.SetLocalPosition(centre);
  // The size goes on the mesh object and not on the joint, so it does not stretch the joints
  // further down the limb.
  o->transform.SetLocalScale(size);
  auto* r = o->AddComponent<MeshRenderer>();
  r->primitive = prim;
  r->color = *color;
  r->tintFrom = this;
  // Keeps the address of the colour, so ApplyColors can copy it again later. The pointer must
  // therefore outlive the entry; Build passes this figure's own fields.
  painted_.push_back({r, color});
  return r;
}

// Height and bulk shape the parts only here, so later changes to them do not resize a built
// figure.
void PosedFigure::Build() {
  if (built_) return;
  built_ = true;
  // The floor of 0.1 keeps a zero or negative setting from collapsing or inverting the parts.
  const float H = std::max(height, 0.1f), B = std::max(bulk, 0.1f);
  // Lengths are fractions of the height. The legs take 0.48, the torso 0.33, the neck gap 0.02 and
  // the head 0.15, so the top of the head is at 0.98 of it. A height of 2 puts the hips at 0.96.
  thigh_ = 0.245f * H;
  shin_ = 0.235f * H;
  torso_ = 0.33f * H;
  upperArm_ = 0.17f * H;
  forearm_ = 0.15f * H;
  head_ = 0.15f * H;
  const float tw = 0.2f * H * B, td = 0.11f * H * B, limb = 0.065f * H * B;
  const float legLen = thigh_ + shin_;

  Transform* root = &gameObject()->transform;
  Transform* body = Part(root, "Body", {0, 0, 0});
  // With straight legs the hips stand one leg length up, which puts the ankles at height 0 of the
  // body.
  Transform* hips = Part(body, "Hips", {0, legLen, 0});
  Shape(hips, "PelvisMesh", Mesh::Primitive::Cube, {0, -0.02f * H, 0}, {tw * 0.95f, 0.09f * H, td},
        &pantsColor);
  Transform* spine = Part(hips, "Spine", {0, 0, 0});
  Shape(spine, "TorsoMesh", Mesh::Primitive::Cube, {0, torso_ * 0.5f, 0}, {tw, torso_, td},
        &shirtColor);
  Transform* head = Part(spine, "Head", {0, torso_, 0});
  const float neck = 0.02f * H;
  Shape(head, "HeadMesh", Mesh::Primitive::Sphere, {0, neck + head_ * 0.5f, 0},
        {head_ * 0.9f, head_, head_ * 0.95f}, &skinColor);
  Shape(head, "HairMesh", Mesh::Primitive::Sphere, {0, neck + head_ * 0.68f, -head_ * 0.04f},
        {head_ * 0.96f, head_ * 0.6f, head_ * 1.0f}, &hairColor);

  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    // Half the torso plus 0.55 of a limb leaves a gap of 0.05 limb between the torso and the arm,
    // whose own half width is 0.5 limb.
    const float x = (left ? -1.0f : 1.0f) * (tw * 0.5f + limb * 0.55f);
    Transform* arm = Part(spine, left ? "ArmL" : "ArmR", {x, torso_ * 0.93f, 0});
    Shape(arm, left ? "ArmLMesh" : "ArmRMesh", Mesh::Primitive::Cube, {0, -upperArm_ * 0.5f, 0},
          {limb, upperArm_ + limb * 0.5f, limb}, &shirtColor);
    Transform* fore = Part(arm, left ? "ForearmL" : "ForearmR", {0, -upperArm_, 0});
    Shape(fore, left ? "ForearmLMesh" : "ForearmRMesh", Mesh::Primitive::Cube,
          {0, -forearm_ * 0.5f, 0}, {limb * 0.9f, forearm_, limb * 0.9f}, &skinColor);
    Transform* hand = Part(fore, left ? "HandL" : "HandR", {0, -forearm_, 0});
    Shape(hand, left ? "HandLMesh" : "HandRMesh", Mesh::Primitive::Cube, {0, -0.025f * H, 0},
          {limb, 0.05f * H, limb * 1.1f}, &skinColor);

    const float lx = (left ? -1.0f : 1.0f) * tw * 0.26f;
    Transform* leg = Part(hips, left ? "LegL" : "LegR", {lx, 0, 0});
    Shape(leg, left ? "LegLMesh" : "LegRMesh", Mesh::Primitive::Cube, {0, -thigh_ * 0.5f, 0},
          {limb * 1.25f, thigh_, limb * 1.3f}, &pantsColor);
    Transform* shin = Part(leg, left ? "ShinL" : "ShinR", {0, -thigh_, 0});
    // The shin mesh stops a tenth short of the ankle, where the boot covers the gap.
    Shape(shin, left ? "ShinLMesh" : "ShinRMesh", Mesh::Primitive::Cube, {0, -shin_ * 0.45f, 0},
          {limb * 1.1f, shin_ * 0.9f, limb * 1.15f}, &pantsColor);
    // The ankle keeps the boot level with the body, so bent knees leave the sole flat.
    Transform* foot = Part(shin, left ? "FootL" : "FootR", {0, -shin_, 0});
    // The boot is raised by half its height, so its sole lies level with the ankle joint. That is
    // why ApplyPose can ground the figure by the ankle alone.
    Shape(foot, left ? "BootLMesh" : "BootRMesh", Mesh::Primitive::Cube,
          {0, 0.03f * H, limb * 0.35f}, {limb * 1.2f, 0.06f * H, limb * 2.0f}, &bootColor);
  }
  // Looks the joints up by name once, so posing needs no string search. The order must follow
  // Rig's members, and a misspelt name leaves a null that ApplyPose skips.
  rig_ = Rig{Joint("Body"),  Joint("Hips"),     Joint("Spine"),    Joint("Head"), Joint("ArmL"),
             Joint("ArmR"),  Joint("ForearmL"), Joint("ForearmR"), Joint("LegL"), Joint("LegR"),
             Joint("ShinL"), Joint("ShinR"),    Joint("FootL"),    Joint("FootR")};
  // Figures built on successive frames get different offsets, which spreads their reduced updates
  // in LateUpdate.
  stagger_ = static_cast<unsigned>(Time::frameCount);
}

void PosedFigure::Awake() {
  // Has to come first, because ApplyPose does nothing until the joints exist.
  Build();
  if (!animator) animator = GetComponentInParentAnimator();
  ApplyPose(PoseForState(""), 0);
}

Animator* PosedFigure::GetComponentInParentAnimator() const {
  return gameObject()->GetComponentInParent<Animator>();
}

// Needed after a colour field changes, because the shapes hold copies. A shape whose renderer is
// gone is skipped.
void PosedFigure::ApplyColors() {
  for (auto& p : painted_)
    if (MeshRenderer* r = p.renderer.get()) r->color = *p.color;
}

// Works out the angles for one pose without touching any joint, so ApplyPose can evaluate two
// poses and blend them. The phase is the position in the clip, with 1 a full cycle. Fields a case
// does not set keep the defaults from Angles, which on their own make up Stand.
PosedFigure::Angles PosedFigure::Evaluate(Pose p, float phase) const {
  Angles a;
  const float w = 2 * math::kPi * phase;
  const float H = std::max(height, 0.1f);
  switch (p) {
    case Pose::Stand:
      break;
    case Pose::Walk: {
      // The legs mirror each other and each arm swings against the leg on its side. At phase 0.25
      // the sine is 1: left thigh 22 forward, right thigh 22 back, left arm 18 back, right arm 18
      // forward.
      float s = std::sin(w);
      a.legL = 22 * s;
      a.legR = -22 * s;
      a.kneeL = 5 + 25 * std::max(0.0f, -std::cos(w));
      a.kneeR = 5 + 25 * std::max(0.0f, std::cos(w));
      a.armL = -18 * s;
      a.armR = 18 * s;
      a.elbowL = a.elbowR = 15;
      a.spine = 3;
      break;
    }
    case Pose::Run: {
      float s = std::sin(w);
      a.legL = 42 * s;
      a.legR = -42 * s;
      a.kneeL = 20 + 55 * std::max(0.0f, -std::cos(w));
      a.kneeR = 20 + 55 * std::max(0.0f, std::cos(w));
      a.armL = -38 * s;
      a.armR = 38 * s;
      a.elbowL = a.elbowR = 75;
      a.armOutL = a.armOutR = 10;
      a.spine = 14;
      // Tips the head back against the lean of the spine, leaving 6 of the 14 degrees.
      a.head = -8;
      // The absolute value gives two rises per cycle, highest at phases 0 and 0.5, when the thighs
      // pass each other. The peak is 0.036 at height 1.8.
      a.lift = 0.02f * H * std::abs(std::cos(w));
      break;
    }
    case Pose::Crouch:
      a.legL = 85;
      a.legR = 70;
      a.kneeL = 120;
      a.kneeR = 125;
      a.spine = 28;
      a.head = -20;
      a.armL = a.armR = 35;
      a.elbowL = a.elbowR = 70;
      a.armOutL = a.armOutR = 8;
      break;
    case Pose::Shoot:
      a.armR = 90;
      a.armOutR = 0;
      a.elbowR = 0;
      a.armL = 82;
      a.armOutL = -28;  // across the chest to the fore-grip
      a.elbowL = 25;
      a.legL = 12;
      a.legR = -10;
      a.kneeL = 8;
      a.spine = 4;
      break;
    case Pose::CrouchShoot: {
      // Takes the legs from Crouch and the arms from Shoot. The spine leans 12 here against 4 in
      // Shoot, so the arms go up by the same 8 and the aim stays put: 98 - 12 and 90 - 4 both
      // leave the right arm 86 degrees forward.
      Angles c = Evaluate(Pose::Crouch, phase), s = Evaluate(Pose::Shoot, phase);
      a = c;
      a.spine = 12;
      a.head = -4;
      a.armL = s.armL + 8;
      a.armR = s.armR + 8;
      a.armOutL = s.armOutL;
      a.armOutR = s.armOutR;
      a.elbowL = s.elbowL;
      a.elbowR = s.elbowR;
      break;
    }
    case Pose::Die: {
      // Falls onto its back over the clip and stays down.
      float t = Smooth(phase * 1.15f);
      // The body joint sits at the feet, so this tips the whole figure over backwards. The lift
      // makes up for the thickness of the lying body: at bulk 1 half the torso depth is 0.055 of
      // the height, just under the 0.06 used.
      a.bodyPitch = -86 * t;
      a.lift = 0.06f * H * t;
      a.armOutL = a.armOutR = 6 + 64 * t;
      a.armL = 20 * t;
      a.armR = 35 * t;
      a.elbowL = a.elbowR = 8 + 22 * t;
      a.legOutL = a.legOutR = 9 * t;
      a.kneeL = 12 * t;
      a.kneeR = 4 * t;
      a.head = -15 * t;
      break;
    }
    case Pose::Hang:
      // Both hands up on the rope, legs loose, a slow swing.
      a.grounded = false;
      a.armL = a.armR = 172;
      a.armOutL = a.armOutR = -4;
      a.elbowL = a.elbowR = 12;
      a.legL = 14;
      a.legR = 6;
      a.kneeL = 22;
      a.kneeR = 12;
      a.head = -12;
      a.bodyRoll = 4 * std::sin(w);
      break;
    case Pose::Sit:
      // Equal thigh and knee angles cancel out, so the shins hang straight down from the raised
      // thighs.
      a.legL = a.legR = 88;
      a.kneeL = a.kneeR = 88;
      a.legOutL = a.legOutR = 6;
      a.armL = a.armR = 40;
      a.elbowL = a.elbowR = 45;
      a.spine = -4;
      break;
    case Pose::Count:
      break;
  }
  return a;
}

void PosedFigure::ApplyPose(Pose pa, float phaseA, Pose pb, float phaseB, float weightB) {
  if (!built_) return;
  weightB = math::Clamp01(weightB);
  // Without a second pose its values do not matter, so they are reset; otherwise leftovers would
  // make equal poses compare as different keys.
  if (weightB <= 0) {
    pb = Pose::Stand;
    phaseB = 0;
  }
  // A held pose looks the same at every phase: the key ignores it, so a figure standing,
  // crouching or aiming leaves its joints (and whatever rides on them) untouched.
  auto moving = [](Pose p) {
    return p == Pose::Walk || p == Pose::Run || p == Pose::Die || p == Pose::Hang;
  };
  if (!moving(pa)) phaseA = 0;
  if (!moving(pb)) phaseB = 0;
  Key key{pa, pb, phaseA, phaseB, weightB};
  // Joints are written only when the key changes, so a rotation set on a joint by other code lasts
  // until then.
  if (key == last_) return;
  last_ = key;
  Angles a = weightB > 0 ? Angles::Lerp(Evaluate(pa, phaseA), Evaluate(pb, phaseB), weightB)
                         : Evaluate(pa, phaseA);
  // Records the pose with the greater weight; at exactly 0.5 that is still the first one.
  shown_ = weightB > 0.5f ? pb : pa;
  // Each rotation is relative to the parent joint, so a foot gets the thigh angle minus the knee
  // angle to undo both. In Crouch the left thigh turns -85 and the shin +120 about X, and the
  // foot's -35 brings the sum back to 0. The sideways angles have opposite signs on the two sides,
  // so a positive value leads away from the body on either one.
  auto set = [](Transform* t, Vec3 euler) {
    if (t) t->SetLocalRotation(math::Euler(euler));
  };
  // Vertical distance from hip to ankle. The knee bends the shin back from the thigh's direction,
  // so the shin stands at leg minus knee from the vertical.
  auto legHeight = [this](float leg, float knee) {
    return thigh_ * std::cos(leg * math::kDeg2Rad) +
           shin_ * std::cos((leg - knee) * math::kDeg2Rad);
  };
  float hipsY = thigh_ + shin_;
  // The leg that reaches lower carries the figure and the other foot hangs above the ground;
  // taking the smaller value would push a foot through it. In Crouch the right leg wins and the
  // hips drop from 0.48 to about 0.22 of the height.
  if (a.grounded) hipsY = std::max(legHeight(a.legL, a.kneeL), legHeight(a.legR, a.kneeR));
  const Rig& r = rig_;
  if (r.body) {
    r.body->SetLocalPosition({0, a.lift, 0});
    r.body->SetLocalRotation(math::Euler(a.bodyPitch, 0, a.bodyRoll));
  }
  if (r.hips) r.hips->SetLocalPosition({0, hipsY, 0});
  set(r.spine, {a.spine, 0, 0});
  set(r.head, {a.head, 0, 0});
  // Rotations about X swing a hanging limb backwards, so forward swings are negative.
  set(r.armL, {-a.armL, 0, -a.armOutL});
  set(r.armR, {-a.armR, 0, a.armOutR});
  set(r.foreL, {-a.elbowL, 0, 0});
  set(r.foreR, {-a.elbowR, 0, 0});
  set(r.legL, {-a.legL, 0, -a.legOutL});
  set(r.legR, {-a.legR, 0, a.legOutR});
  set(r.shinL, {a.kneeL, 0, 0});
  set(r.shinR, {a.kneeR, 0, 0});
  set(r.footL, {a.legL - a.kneeL, 0, 0});
  set(r.footR, {a.legR - a.kneeR, 0, 0});
}

void PosedFigure::LateUpdate() {
  // Far from the view a figure is posed on every fourth frame only (in turns): at that size
  // nobody sees the difference, and its joints and what rides on them move a quarter as often.
  if (Camera* cam = Camera::main()) {
    Vec3 d = cam->transform().position() - transform().position();
    // Compares squared distances to spare a square root. With stagger_ 5 a far figure is posed on
    // frames 7, 11 and 15. With no main camera the check is skipped and the figure is posed on
    // every frame.
    if (glm::dot(d, d) > kFarDistance * kFarDistance && (Time::frameCount + stagger_) % 4 != 0)
      return;
  }
  // Searched again while none is known, so a figure attached under an animator after Awake still
  // finds it.
  if (!animator) animator = GetComponentInParentAnimator();
  Animator* an = animator.get();
  // With no usable animator or no current state, the figure takes the pose for an empty state name
  // instead of freezing in its last one.
  if (!an || !an->isActiveAndEnabled() || an->GetCurrentStateName().empty()) {
    ApplyPose(PoseForState(""), 0);
    return;
  }
  Pose cur = PoseForState(an->GetCurrentStateName());
  if (an->IsInTransition()) {
    Pose prev = PoseForState(an->GetPreviousStateName());
    // The previous state is the base and the current one is blended over it by fadeWeight, each at
    // its own clip phase, so both motions keep running through the fade.
    ApplyPose(prev, an->previousClipPhase(), cur, an->clipPhase(), an->fadeWeight());
  } else {
    ApplyPose(cur, an->clipPhase());
  }
}

}  // namespace engine
