#pragma once
// A short notice at the bottom of the screen that hides itself after a while. Its animation
// controller carries a bool "isActive" and the states "Hidden", "ShowToast", "IdleToast" and
// "HideToast" (whose end calls OnToastEnd); ToastMotion beside the panel turns the states into
// a slide and a fade.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace game {

class ToastCanvas : public engine::Component, public engine::IAnimationEvents {
 public:
  static inline engine::Ref<ToastCanvas> Instance;

  engine::Ref<engine::Animator> toastAnimator;
  engine::Ref<engine::ui::Text> toastText;
  float defaultShowTime = 2;
  bool checkShow = false;
  float showTimer = 0;  // seconds left

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;
  bool OnAnimationEvent(const std::string& name) override;

  // Shows note for `time` seconds (below 1: defaultShowTime); a toast already shown restarts.
  // isError changes nothing.
  void ShowToast(const std::string& note, float time, bool isError);
  void CloseToast();
  void OnToastEnd();
  bool shown() const;

  // Through the scene's toast if there is one, else as a self-removing message at the bottom.
  static void Notify(const std::string& note, float time = 2);
};

// Moves and fades the toast panel by its animation controller's state: it rises into view while
// "ShowToast" plays, stays in "IdleToast", sinks out in "HideToast" and is gone in "Hidden".
class ToastMotion : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  float travel = 60;  // canvas units it rises by

  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override;
  float shown() const { return shown_; }

 private:
  float shown_ = 0;
  engine::Vec2 rest_{0, 0};
  bool haveRest_ = false;
};

}  // namespace game
