#pragma once
// Animation controllers: named states with clip lengths and loop flags, cross-fades, parameters
// (bool, float, int, trigger) driving transitions, and events that call named operations.
//
// Content lists the states in the component's fields:
//   {"type": "Animator", "fields": {"defaultState": "idle", "states": [
//      {"name": "idle", "length": 2, "loop": true},
//      {"name": "birth", "length": 3.2, "onEnd": "OnBirthComplite"},
//      {"name": "bite", "length": 1, "loop": true, "events": [{"function": "DamageHostage",
//                                                              "time": 0.6}]}],
//    "transitions": [{"from": "idle", "to": "reload", "duration": 0.1,
//                     "conditions": [{"parameter": "reload"}]}]}}
//
// Events: a state's onEnd fires once when a non-looping clip reaches its end (on a looping clip
// only with endEveryLoop, then at every wrap); its events fire each time their normalized time
// (0..1) is passed, once per loop on looping clips. An event calls OnAnimationEvent(name) on
// every component of the animator's object that implements IAnimationEvents (disabled ones too,
// as with messages); listeners added with AddListener hear every event. Only the current state
// fires events: the state being faded out during a cross-fade does not.
//
// Animators advance once a frame in the Engine::Phase::Tweens hook (after Update and routines,
// before LateUpdate) by Time::deltaTime, or Time::unscaledDeltaTime with updateUnscaled (UI).
// The renderer reads GetCurrentStateName(), normalizedTime(), clipPhase() and the fade getters.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Implemented by components that receive animation events by name.
//   bool OnAnimationEvent(const std::string& name) override {
//     if (name == "OnBirthComplite") { OnBirthComplite(); return true; }
//     return false;
//   }
class IAnimationEvents {
 public:
  virtual ~IAnimationEvents() = default;
  // True when the name was handled.
  virtual bool OnAnimationEvent(const std::string& name) = 0;
};

class Animator : public Component {
 public:
  struct Event {
    std::string function;
    float time = 1;  // normalized time in the clip, 0..1
    void Fields(FieldVisitor& v);
  };
  struct State {
    std::string name;
    float length = 1;  // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1;
    std::string onEnd;  // event at the clip's end
    bool endEveryLoop = false;
    std::vector<Event> events;
    void Fields(FieldVisitor& v);
  };
  struct Parameter {
    enum class Type { Bool, Float, Int, Trigger };
    std::string name;
    Type type = Type::Bool;
    float defaultValue = 0;
    void Fields(FieldVisitor& v);
  };
  struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
    void Fields(FieldVisitor& v);
  };
  struct Transition {
    std::string from;  // "" or "Any": from any other state
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;  // also waits for the clip to reach exitTime
    float exitTime = 1;        // normalized
    float duration = 0;        // cross-fade seconds
    void Fields(FieldVisitor& v);
  };

  std::vector<State> states;
  std::vector<Parameter> parameters;
  std::vector<Transition> transitions;
  std::string defaultState;  // "" = the first state
  float speed = 1;
  bool updateUnscaled = false;
  // Keep state and parameters when the object is deactivated (otherwise they restart).
  bool keepStateOnDisable = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Animator() override;

  // Switches at once to the state from its start; calling it again for the current state keeps
  // it playing (safe to call every frame).
  void Play(const std::string& state);
  // Switches to the state at a normalized time (0 restarts the current state).
  void Play(const std::string& state, float normalizedTime);
  // Fades from the current state into the given one over fixed seconds. No effect when that state
  // is already current (safe to call every frame); 0 seconds switches at once.
  void CrossFade(const std::string& state, float seconds);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Back to the default state and the parameters' defaults.
  void Rebind();

  bool HasState(const std::string& name) const { return FindState(name) >= 0; }
  bool IsName(const std::string& name) const { return current_ >= 0 && CurrentName() == name; }
  const std::string& GetCurrentStateName() const { return CurrentName(); }
  // Clip cycles played in the current state (1 = one full clip; keeps growing past 1).
  float normalizedTime() const { return time_; }
  // Where the pose is in the clip, 0..1: wrapped on looping clips, held at 1 at the end of others.
  float clipPhase() const;
  float timeInState() const { return secondsInState_; }
  float currentClipLength() const;
  bool isCurrentLooping() const;
  // A non-looping current state has reached its end.
  bool IsFinished() const;
  // During a cross-fade: the state fading out, its phase, and the weight of the current state
  // (0..1; 1 when no fade is running).
  bool IsInTransition() const { return previous_ >= 0 && fadeDuration_ > 0; }
  const std::string& GetPreviousStateName() const;
  float previousClipPhase() const;
  float fadeWeight() const;

  // Hears every event of this animator; returns an id for RemoveListener.
  int AddListener(std::function<void(const std::string&)> fn);
  void RemoveListener(int id);

  // Advances by dt seconds (the frame hook calls it with the frame's time).
  void Advance(float dt);

 private:
  int FindState(const std::string& name) const;
  const std::string& CurrentName() const;
  void Enter(int state, float normalizedTime, float fade);
  void EvaluateTransitions();
  bool ConditionsHold(const Transition& t) const;
  float* Param(const std::string& name);
  const float* Param(const std::string& name) const;
  void Fire(const std::string& name);
  float Phase(int state, float t) const;

  struct Value {
    std::string name;
    Parameter::Type type;
    float value;
  };
  std::vector<Value> values_;
  int current_ = -1;
  float time_ = 0;  // normalized
  float secondsInState_ = 0;
  int previous_ = -1;
  float previousTime_ = 0;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  unsigned epoch_ = 0;  // bumped at every state change, so events of a left state stop firing
  bool resetOnEnable_ = false;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
  int nextListener_ = 1;
  std::vector<std::string> warned_;
};

}  // namespace engine
