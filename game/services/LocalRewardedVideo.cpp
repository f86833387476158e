/*
 * Plays a simulated rewarded video as a small state machine: Load moves it to Loading, Tick
 * answers with Ready or Empty, Show starts the overlay, and Finish returns it to Empty. Tick
 * drives both the latency and the countdown, so nothing with a positive wait advances without it.
 * Each video needs its own Load, because Finish leaves none ready. Callbacks are moved out of the
 * members before they run, so they can start the next load.
 */
#include "game/services/LocalRewardedVideo.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void LocalRewardedVideo::Load(LoadCallback done) {
  if (state_ == State::Showing) {
    // The video on screen finishes first; the caller asks again after it.
    if (done) done(false, "a video is showing");
    return;
  }
  // Also reached from Loading and Ready: a pending callback is replaced without being run, and a
  // video that was ready is given up.
  state_ = State::Loading;
  wait_ = settings_.latency;
  loadDone_ = std::move(done);
  ++loads_;
  // With no latency the answer comes at once, so done runs before Load returns.
  if (wait_ <= 0) Tick(0);
}

bool LocalRewardedVideo::Show(ShowHandlers handlers) {
  if (state_ != State::Ready) return false;
  state_ = State::Showing;
  remaining_ = settings_.duration;
  show_ = std::move(handlers);
  BuildOverlay();
  // A duration of 0 or less ends here, so the reward and closed handlers run before Show returns
  // true.
  if (remaining_ <= 0) Finish(true);
  return true;
}

void LocalRewardedVideo::Close() {
  if (state_ != State::Showing) return;
  Finish(remaining_ <= 0);
}

void LocalRewardedVideo::Tick(float seconds) {
  if (state_ == State::Loading) {
    wait_ -= seconds;
    if (wait_ > 0) return;
    bool filled = settings_.fill;
    state_ = filled ? State::Ready : State::Empty;
    // Emptied before the call: if done starts another Load, clearing the member afterwards would
    // erase the new callback.
    auto done = std::move(loadDone_);
    loadDone_ = nullptr;
    if (done) done(filled, filled ? "local-video-" + std::to_string(loads_) : "No fill");
  } else if (state_ == State::Showing) {
    remaining_ -= seconds;
    if (remaining_ <= 0) {
      Finish(true);
      return;
    }
    // Rounded up, so 4.2 seconds left shows 5 and the last fraction shows 1; zero has already
    // ended the video above.
    if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
  }
}

// The state leaves Showing before the handlers run, since Load refuses while a video shows and
// closed may ask for the next one. The reward comes before closed.
void LocalRewardedVideo::Finish(bool rewarded) {
  state_ = State::Empty;
  remaining_ = 0;
  if (overlay_) Object::Destroy(overlay_.get());
  overlay_.reset();
  ShowHandlers h = std::move(show_);
  show_ = {};
  if (rewarded && h.rewarded) h.rewarded();
  if (h.closed) h.closed();
}

// Unlike Finish, this runs no handler: whoever waits for a load or a video hears nothing more. The
// settings and the load count stay.
void LocalRewardedVideo::Reset() {
  if (overlay_) Object::Destroy(overlay_.get());
  overlay_.reset();
  state_ = State::Empty;
  loadDone_ = nullptr;
  show_ = {};
}

void LocalRewardedVideo::BuildOverlay() {
  // Above every game canvas, and surviving a scene change while it plays.
  Object* root = Object::Create("RewardedVideoOverlay");
  Object::DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = 1000;
  RectTransform::Of(root);
  overlay_ = root;

  Object* back = Object::Create("Video", &root->transform);
  RectTransform::Of(back)->Stretch();
  back->AddComponent<UiImage>()->color = Color(0.05f, 0.06f, 0.09f, 0.97f);

  Object* play = Object::Create("PlayIcon", &back->transform);
  RectTransform* pr = RectTransform::Of(play);
  pr->anchorMin = pr->anchorMax = {0.5f, 0.5f};
  pr->anchoredPosition = {0, 60};
  pr->sizeDelta = {260, 260};
  auto* ring = play->AddComponent<UiImage>();
  ring->SetSprite(Sprite::Generate("Ring"));
  ring->color = Color(1, 1, 1, 0.85f);
  ring->raycastTarget = false;

  Object* count = Object::Create("Countdown", &play->transform);
  RectTransform::Of(count)->Stretch();
  auto* text = count->AddComponent<Text>();
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleCenter;
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  text->raycastTarget = false;
  text->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
  countdown_ = text;

  Object* close = Object::Create("Close", &back->transform);
  RectTransform* cr = RectTransform::Of(close);
  cr->anchorMin = cr->anchorMax = {1, 1};
  cr->anchoredPosition = {-90, -90};
  cr->sizeDelta = {110, 110};
  auto* circle = close->AddComponent<UiImage>();
  circle->SetSprite(Sprite::Generate("Circle"));
  circle->color = Color(1, 1, 1, 0.25f);
  auto* button = close->AddComponent<Button>();
  // The listener holds a plain pointer to this object, which therefore has to outlive the overlay.
  button->onClick.AddListener([this] { Close(); });
  closeButton_ = close;
  Object* x = Object::Create("X", &close->transform);
  RectTransform::Of(x)->Stretch();
  auto* xt = x->AddComponent<Text>();
  xt->text = "X";
  xt->fontSize = 64;
  xt->alignment = TextAnchor::MiddleCenter;
  // Leaves the circle beneath, which carries the button, as the target of a press on the letter.
  xt->raycastTarget = false;
}

}  // namespace game
