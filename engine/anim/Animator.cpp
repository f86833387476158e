/*
 * Runs a state machine on normalized clip time, where 1 is one full clip. Advance tries the
 * transitions, moves the fade and the current state's time, then collects the events crossed in
 * that step and fires them. A state is made current through Enter, which also bumps epoch_ so that
 * Advance can tell when a handler has switched states. Parameter values live in values_, which
 * Rebind seeds from the declared parameters and ConditionsHold reads. Awake puts the animator on
 * the list the frame hook walks, and has to run before the state is used because it also repairs
 * clip lengths and calls Rebind.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimInternal.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
// CurrentName and GetPreviousStateName return references, so "no state" needs a string that
// outlives the call.
const std::string kEmpty;
constexpr float kMinLength = 1e-3f;
// Bounds the event scan of one step on a looping clip. A step that starts in loop 3 scans no
// further than loop 67; time_ still moves the whole way, but events of later loops are dropped.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

void Animator::Event::Fields(FieldVisitor& v) {
  v("function", function);
  v("time", time);
}

void Animator::State::Fields(FieldVisitor& v) {
  v("name", name);
  v("length", length);
  v("loop", loop);
  v("speed", speed);
  v("onEnd", onEnd);
  v("endEveryLoop", endEveryLoop);
  v("events", events);
}

void Animator::Parameter::Fields(FieldVisitor& v) {
  v("name", name);
  v("type", type);
  v("defaultValue", defaultValue);
}

void Animator::Condition::Fields(FieldVisitor& v) {
  v("parameter", parameter);
  v("mode", mode);
  v("threshold", threshold);
}

void Animator::Transition::Fields(FieldVisitor& v) {
  v("from", from);
  v("to", to);
  v("conditions", conditions);
  v("hasExitTime", hasExitTime);
  v("exitTime", exitTime);
  v("duration", duration);
}

// Visits only the authored setup. Running state such as current_, time_ and values_ is left out
// and is rebuilt by Rebind.
void Animator::Fields(FieldVisitor& v) {
  v("states", states);
  v("parameters", parameters);
  v("transitions", transitions);
  v("defaultState", defaultState);
  v("speed", speed);
  v("updateUnscaled", updateUnscaled);
  v("keepStateOnDisable", keepStateOnDisable);
}

// Content problems are logged, not rejected, and the clip length is the only thing corrected.
// Rebind comes last so that the first state starts with usable lengths.
void Animator::Awake() {
  anim::Register(this);
  const std::string who = "Animator on '" + gameObject()->name + "'";
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name.empty()) Log::Warning(who + ": state " + std::to_string(i) + " has no name");
    // FindState returns the first match, so a different index means an earlier state has the same
    // name. With "idle" at 0 and 2, i = 2 gets 0 and warns; the later one cannot be reached by
    // name.
    if (FindState(states[i].name) != static_cast<int>(i))
      Log::Warning(who + ": state '" + states[i].name + "' is listed twice");
    // Negated so that a NaN length is caught along with zero and negative ones.
    if (!(states[i].length > 0)) {
      Log::Warning(who + ": state '" + states[i].name + "' has no clip length; using " +
                   std::to_string(kMinLength) + " s");
      states[i].length = kMinLength;
    }
  }
  for (auto& t : transitions)
    if (FindState(t.to) < 0)
      Log::Warning(who + ": a transition leads to unknown state '" + t.to + "'");
  if (!defaultState.empty() && FindState(defaultState) < 0)
    Log::Warning(who + ": default state '" + defaultState + "' is not a state");
  Rebind();
}

// The flag is set by OnDisable, but Enter clears it, so a state chosen with Play while the object
// was inactive is kept instead of being reset here.
void Animator::OnEnable() {
  if (resetOnEnable_) Rebind();
  resetOnEnable_ = false;
}

void Animator::OnDisable() { resetOnEnable_ = !keepStateOnDisable; }

void Animator::OnDestroy() { anim::Unregister(this); }

Animator::~Animator() { anim::Unregister(this); }

// Drops values created by the setters as well as changed ones. An empty or unknown default falls
// back to state 0; with no states current_ stays -1 and Advance does nothing.
void Animator::Rebind() {
  values_.clear();
  for (auto& p : parameters) values_.push_back({p.name, p.type, p.defaultValue});
  int s = defaultState.empty() ? -1 : FindState(defaultState);
  if (s < 0 && !states.empty()) s = 0;
  current_ = -1;
  if (s >= 0) Enter(s, 0, 0);
}

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::CurrentName() const {
  return current_ >= 0 ? states[size_t(current_)].name : kEmpty;
}

// A fade needs a current state to fade from; otherwise the switch is immediate and ends any
// running fade. Only one outgoing state is kept: entering C while A fades into B makes B the
// previous state and drops A.
void Animator::Enter(int state, float normalizedTime, float fade) {
  if (fade > 0 && current_ >= 0) {
    previous_ = current_;
    previousTime_ = time_;
    fadeDuration_ = fade;
    fadeElapsed_ = 0;
  } else {
    previous_ = -1;
    fadeDuration_ = fadeElapsed_ = 0;
  }
  current_ = state;
  time_ = std::isfinite(normalizedTime) ? normalizedTime : 0;
  secondsInState_ = 0;
  ++epoch_;
  resetOnEnable_ = false;
}

void Animator::Play(const std::string& state) {
  int s = FindState(state);
  if (s < 0) {
    std::string key = "state:" + state;
    // Each missing name is reported once, as Play may be called every frame. The "state:" prefix
    // keeps these keys apart from the "event:" keys Fire puts in the same list.
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
      warned_.push_back(key);
      Log::Warning("Animator on '" + gameObject()->name + "': no state '" + state + "'");
    }
    return;
  }
  if (s == current_) return;
  Enter(s, 0, 0);
}

void Animator::Play(const std::string& state, float normalizedTime) {
  int s = FindState(state);
  // The one-argument overload finds nothing either, and is called for its one-time warning.
  if (s < 0) return Play(state);
  Enter(s, normalizedTime, 0);
}

void Animator::CrossFade(const std::string& state, float seconds) {
  int s = FindState(state);
  if (s < 0) return Play(state);
  if (s == current_) return;
  Enter(s, 0, std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f);
}

// The pointer goes into values_, so it is good only until a setter adds an entry or Rebind refills
// the list.
float* Animator::Param(const std::string& name) {
  for (auto& v : values_)
    if (v.name == name) return &v.value;
  return nullptr;
}

const float* Animator::Param(const std::string& name) const {
  return const_cast<Animator*>(this)->Param(name);
}

// Parameters the content did not declare are created on first use (the game sets some that no
// transition reads, and reads them back).
void Animator::SetBool(const std::string& name, bool value) {
  if (float* p = Param(name))
    *p = value ? 1.0f : 0.0f;
  else
    values_.push_back({name, Parameter::Type::Bool, value ? 1.0f : 0.0f});
}
bool Animator::GetBool(const std::string& name) const {
  const float* p = Param(name);
  return p && *p != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (float* p = Param(name))
    *p = value;
  else
    values_.push_back({name, Parameter::Type::Float, value});
}
float Animator::GetFloat(const std::string& name) const {
  const float* p = Param(name);
  return p ? *p : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) { SetFloat(name, float(value)); }
int Animator::GetInteger(const std::string& name) const {
  return static_cast<int>(std::lround(GetFloat(name)));
}
// An existing entry keeps its declared type. EvaluateTransitions resets only entries of type
// Trigger, so a name declared as Bool stays at 1 after this call.
void Animator::SetTrigger(const std::string& name) {
  if (float* p = Param(name))
    *p = 1;
  else
    values_.push_back({name, Parameter::Type::Trigger, 1});
}
void Animator::ResetTrigger(const std::string& name) {
  if (float* p = Param(name)) *p = 0;
}

// All conditions must hold, and an empty list does. An unknown parameter reads as 0, so IfNot
// passes for it and If fails.
bool Animator::ConditionsHold(const Transition& t) const {
  for (auto& c : t.conditions) {
    const float* p = Param(c.parameter);
    float v = p ? *p : 0.0f;
    bool ok = false;
    switch (c.mode) {
      case Condition::Mode::If:
        ok = v != 0;
        break;
      case Condition::Mode::IfNot:
        ok = v == 0;
        break;
      case Condition::Mode::Greater:
        ok = v > c.threshold;
        break;
      case Condition::Mode::Less:
        ok = v < c.threshold;
        break;
      case Condition::Mode::Equals:
        ok = v == c.threshold;
        break;
      case Condition::Mode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// List order is priority: the first transition that qualifies is taken, at most one per step. None
// is tried while a fade runs.
void Animator::EvaluateTransitions() {
  if (current_ < 0 || IsInTransition()) return;
  const std::string& cur = CurrentName();
  for (auto& t : transitions) {
    bool any = t.from.empty() || t.from == "Any";
    // An "any" transition is skipped when its target is already current, or it would restart that
    // state again and again. A named from may lead back to itself.
    if (any ? t.to == cur : t.from != cur) continue;
    int to = FindState(t.to);
    if (to < 0) continue;
    // Without conditions a transition waits for the clip's end.
    bool exit = t.hasExitTime || t.conditions.empty();
    // time_ is not wrapped on looping clips, so an exitTime of 2.5 means halfway through the third
    // loop.
    if (exit && time_ < (t.hasExitTime ? t.exitTime : 1.0f)) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are used up only by the transition that is taken; one that fails a check leaves
    // them set for later.
    for (auto& c : t.conditions)
      for (auto& v : values_)
        if (v.name == c.parameter && v.type == Parameter::Type::Trigger) v.value = 0;
    Enter(to, 0, std::max(t.duration, 0.0f));
    return;
  }
}

// A looping time of 2.25 gives 0.25, and -0.25 gives 0.75; on a non-looping clip 1.3 is held at 1.
float Animator::Phase(int state, float t) const {
  if (state < 0) return 0;
  if (states[size_t(state)].loop) return t - std::floor(t);
  return std::clamp(t, 0.0f, 1.0f);
}

float Animator::clipPhase() const { return Phase(current_, time_); }

float Animator::currentClipLength() const {
  return current_ >= 0 ? states[size_t(current_)].length : 0.0f;
}

bool Animator::isCurrentLooping() const { return current_ >= 0 && states[size_t(current_)].loop; }

bool Animator::IsFinished() const { return current_ >= 0 && !isCurrentLooping() && time_ >= 1; }

const std::string& Animator::GetPreviousStateName() const {
  return IsInTransition() ? states[size_t(previous_)].name : kEmpty;
}

float Animator::previousClipPhase() const {
  return IsInTransition() ? Phase(previous_, previousTime_) : 0.0f;
}

float Animator::fadeWeight() const {
  return IsInTransition() ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

int Animator::AddListener(std::function<void(const std::string&)> fn) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void Animator::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void Animator::Fire(const std::string& name) {
  bool handled = false;
  std::vector<IAnimationEvents*> receivers;
  for (auto& c : gameObject()->components())
    if (auto* r = ComponentCast<IAnimationEvents>(c.get())) receivers.push_back(r);
  // The call stands left of || so that every receiver is called even after one has handled the
  // event.
  for (IAnimationEvents* r : receivers) handled = r->OnAnimationEvent(name) || handled;
  // Iterates over a copy so that a listener may add or remove listeners; one removed meanwhile
  // still hears this event.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) {
    fn(name);
    handled = true;
  }
  if (!handled) {
    std::string key = "event:" + name;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
      warned_.push_back(key);
      Log::Warning("Animator on '" + gameObject()->name + "': animation event '" + name +
                   "' has no receiver");
    }
  }
}

// Clips per second: a 2 s clip with both speeds at 1 gives 0.5.
static float RateOf(const Animator::State& s, float speed) {
  return speed * s.speed / std::max(s.length, kMinLength);
}

void Animator::Advance(float dt) {
  if (current_ < 0 || !(dt > 0)) return;
  EvaluateTransitions();

  if (IsInTransition()) {
    // The fade runs on plain dt, unaffected by the speeds, while the outgoing clip moves at its
    // own rate.
    fadeElapsed_ += dt;
    previousTime_ += dt * RateOf(states[size_t(previous_)], speed);
    if (fadeElapsed_ >= fadeDuration_) {
      previous_ = -1;
      fadeDuration_ = fadeElapsed_ = 0;
    }
  }

  const State& st = states[size_t(current_)];
  float t0 = time_;
  float t1 = t0 + dt * RateOf(st, speed);
  time_ = t1;
  secondsInState_ += dt;
  if (!(t1 > t0)) return;

  // Events passed in (t0, t1], in time order; an event at 0 fires when the state starts.
  std::vector<std::pair<float, const std::string*>> due;
  // The open lower end stops an event that fell exactly on the last step's t1 from firing again.
  auto passed = [&](float at) { return (t0 < at || (at == 0 && t0 == 0)) && at <= t1; };
  if (!st.loop) {
    for (auto& e : st.events) {
      float at = std::clamp(e.time, 0.0f, 1.0f);
      if (passed(at)) due.emplace_back(at, &e.function);
    }
    if (!st.onEnd.empty() && passed(1.0f)) due.emplace_back(1.0f, &st.onEnd);
  } else {
    // From t0 = 1.8 to t1 = 3.1 the scan covers loops 1 to 3. An event at 0.6 lands at 1.6, 2.6
    // and 3.6, and only 2.6 is passed; with endEveryLoop, onEnd is due at 2 and 3.
    int first = static_cast<int>(std::floor(t0));
    int last = std::min(static_cast<int>(std::floor(t1)), first + kMaxLoopsPerStep);
    for (int k = first; k <= last; ++k) {
      for (auto& e : st.events) {
        float at = float(k) + std::clamp(e.time, 0.0f, 1.0f);
        if (passed(at)) due.emplace_back(at, &e.function);
      }
      if (st.endEveryLoop && !st.onEnd.empty() && passed(float(k + 1)))
        due.emplace_back(float(k + 1), &st.onEnd);
    }
  }
  if (due.empty()) return;
  // Stable, so events at the same time keep the order they were collected in, with onEnd after its
  // own loop's events.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Copies: a handler may change states (and so the strings' owner stays, but the order matters).
  std::vector<std::string> names;
  for (auto& d : due) names.push_back(*d.second);
  unsigned epoch = epoch_;
  for (auto& n : names) {
    // Comparing epochs rather than state indices also catches a handler that restarts the same
    // state.
    if (epoch_ != epoch || !isActiveAndEnabled()) break;
    Fire(n);
  }
}

}  // namespace engine
