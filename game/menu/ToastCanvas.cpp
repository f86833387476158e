/*
 * Shows one notice at a time and animates its panel. Notify hands the text to the live
 * ToastCanvas, whose ShowToast sets the animator's "isActive" flag and starts a countdown that
 * Update runs down to CloseToast. ToastMotion reads the animator's state each frame and turns it
 * into position and opacity. The two classes meet only through the animator, so the state names
 * must agree with its controller.
 */
#include "game/menu/ToastCanvas.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/SSTools.h"

namespace game {

void ToastCanvas::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void ToastCanvas::OnDestroy() {
  // A duplicate destroyed in Awake also comes through here and must not clear the reference to the
  // surviving toast.
  if (Instance.get() == this) Instance = nullptr;
}

void ToastCanvas::Start() {
  if (toastAnimator) toastAnimator->SetBool("isActive", false);
}

void ToastCanvas::Fields(engine::FieldVisitor& v) {
  v("toastAnimator", toastAnimator);
  v("toastText", toastText);
  v("defaultShowTime", defaultShowTime);
}

void ToastCanvas::ShowToast(const std::string& note, float time, bool /*isError*/) {
  checkShow = true;
  // A time of 0.5 gives the default 2 seconds, while 1 is kept as it is.
  showTimer = time < 1 ? defaultShowTime : time;
  if (toastText) {
    toastText->SetFont(GameMultiLang::CurrentFont());
    toastText->text = note;
  }
  if (!toastAnimator) return;
  // With the flag already set, setting it again changes nothing, so the idle state is restarted by
  // hand. The panel stays fully visible instead of sliding in again.
  if (toastAnimator->GetBool("isActive")) toastAnimator->Play("IdleToast", 0);
  toastAnimator->SetBool("isActive", true);
}

void ToastCanvas::Update() {
  if (!checkShow) return;
  // Real time: a notice shown over a paused game still goes away.
  showTimer -= engine::Time::unscaledDeltaTime;
  if (showTimer < 0) CloseToast();
}

void ToastCanvas::CloseToast() {
  checkShow = false;
  if (toastAnimator) toastAnimator->SetBool("isActive", false);
}

void ToastCanvas::OnToastEnd() {
  if (toastAnimator) toastAnimator->SetBool("isActive", false);
}

bool ToastCanvas::OnAnimationEvent(const std::string& name) {
  if (name != "OnToastEnd") return false;
  OnToastEnd();
  return true;
}

bool ToastCanvas::shown() const { return toastAnimator && toastAnimator->GetBool("isActive"); }

void ToastCanvas::Notify(const std::string& note, float time) {
  // An inactive object would not get the updates that count the toast down, so the message goes to
  // SSTools instead.
  if (ToastCanvas* t = Instance.get(); t && t->gameObject()->activeInHierarchy()) {
    t->ShowToast(note, time, false);
    return;
  }
  SSTools::ShowMessage(note, SSTools::Position::bottom,
                       time >= 3 ? SSTools::Time::threeSecond : SSTools::Time::twoSecond);
}

void ToastMotion::Fields(engine::FieldVisitor& v) {
  v("animator", animator);
  v("travel", travel);
}

void ToastMotion::LateUpdate() {
  auto* rt = gameObject()->GetComponent<engine::ui::RectTransform>();
  if (!rt || !animator) return;
  // The rest position is taken once, before the first offset is written. Reading it again later
  // would add the shift to itself.
  if (!haveRest_) {
    rest_ = rt->anchoredPosition;
    haveRest_ = true;
  }
  float t = std::clamp(animator->clipPhase(), 0.0f, 1.0f);
  const std::string& state = animator->GetCurrentStateName();
  if (state == "ShowToast")
    shown_ = t;
  else if (state == "IdleToast")
    shown_ = 1;
  else if (state == "HideToast")
    shown_ = 1 - t;
  else
    shown_ = 0;
  // With travel 60, a quarter of the way through "ShowToast" shown_ is 0.25 and the panel sits 45
  // units below rest; at 1 it is at rest.
  rt->anchoredPosition = rest_ + engine::Vec2(0, (shown_ - 1) * travel);
  for (engine::ui::Graphic* g : gameObject()->GetComponentsInChildren<engine::ui::Graphic>())
    g->SetFadeAlpha(shown_);
}

}  // namespace game
