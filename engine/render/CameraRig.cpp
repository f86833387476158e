/*
 * Drives real cameras from the virtual cameras that are enabled. Both kinds of component enter a
 * shared list when constructed and leave it when destroyed, and a brain searches the camera list
 * for its choice. On each late update it moves that camera towards its targets, mixes in the
 * outgoing state during a blend, and writes the result to its own transform and Camera. A clock
 * shared by the virtual cameras settles ties in priority.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

std::vector<VirtualCamera*>& Cameras() {
  static std::vector<VirtualCamera*> list;
  return list;
}

std::vector<CameraBrain*>& Brains() {
  static std::vector<CameraBrain*> list;
  return list;
}

// Raised before each use, so the first activation gets 1 and 0 means not yet activated.
uint64_t g_activationClock = 0;

// Share of a gap that remains after dt with the given damping (1% left after `damping` s).
float Residual(float damping, float dt) {
  if (!(damping > 0)) return 0;
  if (!(dt > 0)) return 1;
  // 4.605 is about ln 100. With damping 1, a dt of 0.5 leaves 0.1 and two such steps leave 0.01,
  // the same as one step of 1, so the pull towards a resting target does not depend on the frame
  // rate.
  return std::exp(-4.605f * dt / damping);
}

CameraState Mix(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = glm::mix(a.position, b.position, t);
  s.rotation = math::Slerp(a.rotation, b.rotation, t);
  s.fieldOfView = math::Lerp(a.fieldOfView, b.fieldOfView, t);
  s.nearClipPlane = math::Lerp(a.nearClipPlane, b.nearClipPlane, t);
  s.farClipPlane = math::Lerp(a.farClipPlane, b.farClipPlane, t);
  return s;
}

// A camera stays listed until its destructor runs, so one whose object is being destroyed is ruled
// out here.
bool Usable(const VirtualCamera* v) {
  return v && v->isActiveAndEnabled() && !v->gameObject()->IsDestroying();
}

}  // namespace

void VirtualCamera::LensSettings::Fields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
}

VirtualCamera::VirtualCamera() { Cameras().push_back(this); }

VirtualCamera::~VirtualCamera() {
  auto& c = Cameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

const std::vector<VirtualCamera*>& VirtualCamera::All() { return Cameras(); }

bool VirtualCamera::IsLive() const {
  for (CameraBrain* b : Brains())
    if (b->IsLive(this)) return true;
  return false;
}

void VirtualCamera::Prioritize() { activationOrder_ = ++g_activationClock; }

void VirtualCamera::OnEnable() {
  activationOrder_ = ++g_activationClock;
  stateValid_ = false;
}

void VirtualCamera::UpdateState(float dt) {
  Transform& self = transform();
  bool snap = !stateValid_;
  if (snap) {
    // The rotation set here stands when the look-at target sits on the camera, since the aim below
    // is then skipped.
    state_.position = self.position();
    state_.rotation = self.rotation();
  }

  if (Transform* target = follow.get()) {
    Vec3 offset = followOffset;
    if (bindingMode == BindingMode::LockToTarget) {
      offset = target->rotation() * offset;
    } else if (bindingMode == BindingMode::LockToTargetWithWorldUp) {
      // Turning about the up axis alone keeps the offset's height, however the target pitches or
      // rolls.
      float yaw = target->eulerAngles().y;
      offset = math::Euler(0, yaw, 0) * offset;
    }
    Vec3 wanted = target->position() + offset;
    float keep = snap ? 0.0f : Residual(followDamping, dt);
    // The mix runs from the goal back to the old position: a gap of 10 with damping 1 and dt 0.5
    // shrinks to 1.
    state_.position = glm::mix(wanted, state_.position, keep);
  } else {
    state_.position = self.position();
  }

  if (Transform* target = lookAt.get()) {
    // Aims from the position just worked out, so the follow step has to come first.
    Vec3 point = target->TransformPoint(lookAtOffset);
    Vec3 d = point - state_.position;
    if (glm::length(d) > 1e-5f) {
      Quat wanted = math::LookRotation(d);
      float keep = snap ? 0.0f : Residual(aimDamping, dt);
      state_.rotation = math::Slerp(wanted, state_.rotation, keep);
    }
  } else {
    state_.rotation = self.rotation();
  }

  state_.fieldOfView = lens.fieldOfView;
  state_.nearClipPlane = lens.nearClipPlane;
  state_.farClipPlane = lens.farClipPlane;
  stateValid_ = true;
  // Others read the virtual camera's transform as where it is.
  if (follow) self.SetPosition(state_.position);
  // Without a target the transform is the input, so it is left alone for whatever else moves it.
  if (lookAt) self.SetRotation(state_.rotation);
}

void VirtualCamera::Fields(FieldVisitor& v) {
  v("priority", priority);
  v("follow", follow);
  v("lookAt", lookAt);
  v("lens", lens);
  v("bindingMode", bindingMode);
  v("followOffset", followOffset);
  v("followDamping", followDamping);
  v("aimDamping", aimDamping);
  v("lookAtOffset", lookAtOffset);
}

void CameraBrain::Blend::Fields(FieldVisitor& v) {
  v("style", style);
  v("time", time);
}

CameraBrain::CameraBrain() { Brains().push_back(this); }

CameraBrain::~CameraBrain() {
  auto& b = Brains();
  b.erase(std::remove(b.begin(), b.end(), this), b.end());
}

const std::vector<CameraBrain*>& CameraBrain::All() { return Brains(); }

bool CameraBrain::IsLive(const VirtualCamera* vcam) const {
  if (!vcam) return false;
  if (live_.get() == vcam) return true;
  return blending_ && from_.get() == vcam;
}

// Of cameras with priority and activation order (10, 3), (10, 5) and (5, 9), the second wins. On a
// full tie the strict comparisons keep the one created earlier.
VirtualCamera* CameraBrain::Choose() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : Cameras()) {
    if (!Usable(v)) continue;
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
      best = v;
  }
  return best;
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* best = Choose();
  VirtualCamera* current = Usable(live_.get()) ? live_.get() : nullptr;
  if (best != live_.get()) {
    // The first camera shown is cut to, as there is no earlier output to blend from.
    bool canBlend =
        hasOutput_ && best && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0;
    if (canBlend) {
      // From the outgoing camera as it keeps moving, or, if a blend is cut short or the old
      // camera went away, from what the camera shows now.
      if (blending_ || !current) {
        from_.reset();
        fromState_ = output_;
      } else {
        from_ = current;
        fromState_ = current->state();
      }
      blending_ = true;
      blendElapsed_ = 0;
      blendTime_ = defaultBlend.time;
      blendStyle_ = defaultBlend.style;
    } else {
      blending_ = false;
      from_.reset();
    }
    live_ = best;
    // Its state may date from when it was last live; damping from there would sweep the view in
    // from an old place.
    if (best) best->InvalidateState();
  }
  // Nothing is applied, so the real camera holds its last pose, and output_ stays as the start of
  // a later blend.
  if (!live_) {
    blending_ = false;
    return;
  }

  live_->UpdateState(dt);
  CameraState out = live_->state();
  if (blending_) {
    // If the outgoing camera is disabled midway, fromState_ keeps its last state and the blend
    // goes on from that.
    if (Usable(from_.get())) {
      from_->UpdateState(dt);
      fromState_ = from_->state();
    }
    blendElapsed_ += dt;
    float t = math::Clamp01(blendTime_ > 0 ? blendElapsed_ / blendTime_ : 1);
    // With a blend time of 0.5 and 0.1 elapsed, t is 0.2 and the eased weight is 0.04 * 2.6 =
    // 0.104.
    float w = blendStyle_ == BlendStyle::EaseInOut ? t * t * (3 - 2 * t) : t;
    if (t >= 1) {
      blending_ = false;
      from_.reset();
    } else {
      out = Mix(fromState_, out, w);
    }
  }
  Apply(out);
}

void CameraBrain::Apply(const CameraState& s) {
  output_ = s;
  hasOutput_ = true;
  transform().SetPosition(s.position);
  transform().SetRotation(s.rotation);
  if (Camera* cam = GetComponent<Camera>()) {
    cam->fieldOfView = s.fieldOfView;
    cam->nearClipPlane = s.nearClipPlane;
    cam->farClipPlane = s.farClipPlane;
  }
}

void CameraBrain::LateUpdate() {
  // The same dt feeds the damping, so ignoreTimeScale changes following and aiming as well as
  // blends.
  ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
}

void CameraBrain::Fields(FieldVisitor& v) {
  v("defaultBlend", defaultBlend);
  v("ignoreTimeScale", ignoreTimeScale);
}

}  // namespace engine
