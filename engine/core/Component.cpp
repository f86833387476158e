/*
 * Component's link to its object, its enabled state with the OnEnable and OnDisable calls that
 * follow from it, and its coroutines, which Routines runs with the component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform; }
const std::string& Component::name() const { return object_->name; }
const std::string& Component::tag() const { return object_->tag; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || !awoken_ || destroying_) return;
  // Without this, RunStarts could skip its scan and a newly enabled component would not get its
  // Start.
  if (on) Engine::StartsDue();
  if (on && object_->activeInHierarchy() && !enabledCalled_) {
    // Set before the hook runs, so a SetEnabled(false) made inside OnEnable finds it and delivers
    // OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !destroying_;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return Routines::Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllCoroutines() { Routines::StopAll(this); }

}  // namespace engine
