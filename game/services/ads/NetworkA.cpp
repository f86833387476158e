/*
 * Answers ad requests locally by drawing outcomes at random. A load passes through the network's
 * timers, where the load-error draw comes first and the fill draw second, and only then is an ad
 * object or banner marked as loaded. Ads and banners reach the shared instance through Get() for
 * its clock, draws, counters and timers, so its settings must be in place before they load. A
 * video show hands over to AdVideo, whose end callback gives the reward and then reports the
 * close.
 */
#include "game/services/ads/NetworkA.h"

#include <cstdio>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AdIdentifiers.h"
#include "game/services/ads/AdVideo.h"

namespace game::ads {

using namespace engine;
using namespace engine::ui;

NetworkA& NetworkA::Get() {
  static NetworkA a;
  return a;
}

// The closure keeps a bare this, which stays valid because the instance is a function-local
// static. initialized_ is set before onComplete, so the callback already sees the network as
// started.
void NetworkA::Initialize(std::function<void()> onComplete) {
  timers_.After(sim_.latency, [this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    if (onComplete) onComplete();
  });
}

std::string NetworkA::NewResponseId() {
  char buf[40];
  // The counter keeps ids distinct until a reset, even if two draws match. Draw() stays below 1,
  // so the product fits 32 bits: the third response with a draw of 0.5 becomes a-0003-80000000.
  // Each id uses up one draw and so shifts the ones after it.
  std::snprintf(buf, sizeof buf, "a-%04d-%08x", ++responses_,
                static_cast<unsigned>(Draw() * 4294967295.0f));
  return buf;
}

// Puts the settings, enabled flag, clock, random draws and counters back to their defaults in
// place, so references from Get() stay valid. Loads are refused until Configure runs again.
void NetworkA::Reset() {
  timers_.Clear();
  *this = NetworkA{};
}

// ---- rewarded ------------------------------------------------------------------------------

void RewardedAd::Load(const std::string& unitId, const AdRequest&, LoadCallback done) {
  NetworkA& net = NetworkA::Get();
  net.CountLoad();
  if (!net.enabled() || !IsUnitId(unitId)) {
    // Even an immediate refusal goes through a timer, so the caller's code after Load is not
    // entered from inside the call.
    net.timers().After(0, [done] {
      if (done) done(nullptr, AdError{"INVALID_REQUEST", "the ad unit is not known"});
    });
    return;
  }
  const AdSimulation& sim = net.simulation();
  float latency = sim.latency;
  net.timers().After(latency, [done] {
    NetworkA& net = NetworkA::Get();
    const AdSimulation& sim = net.simulation();
    // Draws lie in [0, 1), so an error rate of 0 never fails and a fill rate of 1 always fills.
    // The fill draw is made only after the error draw passes: with an error rate of 0.1 and a fill
    // rate of 0.8, about 0.9 x 0.8 = 72% of loads give an ad.
    if (net.Draw() < sim.loadErrorRate) {
      if (done) done(nullptr, AdError{"NETWORK_ERROR", "the network did not answer"});
      return;
    }
    if (net.Draw() >= sim.fillRate) {
      if (done) done(nullptr, AdError{"NO_FILL", "no ad to show"});
      return;
    }
    auto ad = std::make_shared<RewardedAd>();
    ad->info_ = {net.NewResponseId(), NetworkA::kAdapter};
    // The lifetime counts from the answer, not the request: answered at clock 12 with an expiry of
    // 60, the ad can be shown until just before 72.
    ad->expiresAt_ = net.now() + sim.expiry;
    if (done) done(ad, std::nullopt);
  });
}

bool RewardedAd::CanShowAd() const {
  return !shown_ && !destroyed_ && NetworkA::Get().now() < expiresAt_;
}

// The ad must be owned by a shared_ptr, as Load creates it, or shared_from_this fails. The
// closures hold self, so the ad outlives a caller that lets go of it while a report or the video
// is pending.
void RewardedAd::Show(std::function<void(const Reward&)> userEarnedReward) {
  NetworkA& net = NetworkA::Get();
  std::shared_ptr<RewardedAd> self = shared_from_this();
  if (!CanShowAd()) {
    net.timers().After(0, [self] {
      if (self->OnAdFullScreenContentFailed)
        self->OnAdFullScreenContentFailed({"AD_NOT_READY", "the ad cannot be shown"});
    });
    return;
  }
  // Marked before the start is tried, so an ad that fails to start or finds another video playing
  // is used up too and has to be replaced by a new load.
  shown_ = true;
  if (net.Draw() < net.simulation().showErrorRate) {
    net.timers().After(0, [self] {
      if (self->OnAdFullScreenContentFailed)
        self->OnAdFullScreenContentFailed({"INTERNAL_ERROR", "the video could not start"});
    });
    return;
  }
  if (AdVideo::Playing()) {
    net.timers().After(0, [self] {
      if (self->OnAdFullScreenContentFailed)
        self->OnAdFullScreenContentFailed({"APP_BUSY", "another video is playing"});
    });
    return;
  }
  net.CountShow();
  // Opened is reported directly, before Show returns, while the failures above wait for a timer.
  if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
  AdVideo::Play("A", net.simulation().duration, [self, userEarnedReward](bool watched) {
    if (watched && userEarnedReward) userEarnedReward(Reward{});
    if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
  });
}

// Clearing the handlers releases whatever they captured and silences a failure or close report
// still pending, because those test the handler when they run. The reward callback was captured by
// Show and is not affected.
void RewardedAd::Destroy() {
  destroyed_ = true;
  OnAdFullScreenContentOpened = nullptr;
  OnAdFullScreenContentClosed = nullptr;
  OnAdFullScreenContentFailed = nullptr;
}

// ---- banner --------------------------------------------------------------------------------

BannerView::BannerView(const std::string& unitId, AdSize size, AdPosition position)
    : unitId_(unitId), size_(size), position_(position) {}

BannerView::~BannerView() { Destroy(); }

// Each call supersedes the one before: after two quick calls generation_ is 2, so the first
// answer, carrying 1, returns without a draw or a callback. Whether the unit is valid is settled
// at the call, but the rates are read when the answer comes.
void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  NetworkA& net = NetworkA::Get();
  net.CountLoad();
  int generation = ++generation_;
  std::weak_ptr<bool> alive = alive_;
  bool valid = net.enabled() && IsUnitId(unitId_);
  net.timers().After(valid ? net.simulation().latency : 0, [this, alive, generation, valid] {
    // The expiry test must come first: once the banner is gone, this dangles and generation_ may
    // not be read.
    if (alive.expired() || generation != generation_) return;
    NetworkA& net = NetworkA::Get();
    std::optional<AdError> error;
    if (!valid)
      error = AdError{"INVALID_REQUEST", "the ad unit is not known"};
    else if (net.Draw() < net.simulation().loadErrorRate)
      error = AdError{"NETWORK_ERROR", "the network did not answer"};
    else if (net.Draw() >= net.simulation().fillRate)
      error = AdError{"NO_FILL", "no ad to show"};
    // A failed reload leaves loaded_, info_ and an existing view as they were, so an earlier
    // banner stays up.
    if (error) {
      if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(*error);
      return;
    }
    loaded_ = true;
    info_ = {net.NewResponseId(), NetworkA::kAdapter};
    Build();
    if (OnBannerAdLoaded) OnBannerAdLoaded();
  });
}

// Before the first successful load there is no view, so only the flag changes and Build applies it
// later.
void BannerView::Show() {
  hidden_ = false;
  if (view_) view_->SetActive(loaded_);
}

void BannerView::Hide() {
  hidden_ = true;
  if (view_) view_->SetActive(false);
}

// Runs once, whether called by the owner or by the destructor.
void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  *alive_ = false;
  // Dropping the old flag object makes the weak copies held by pending loads expire, which is what
  // stops their answers from touching this banner.
  alive_ = std::make_shared<bool>(false);
  if (view_) Object::Destroy(view_.get());
  view_.reset();
  OnBannerAdLoaded = nullptr;
  OnBannerAdLoadFailed = nullptr;
}

bool BannerView::Visible() const { return view_ && view_->activeSelf() && loaded_ && !destroyed_; }

// The standard banner, 50 high, takes 50 x 2.4 = 120 canvas units.
float BannerView::VisibleHeight() const {
  return Visible() ? static_cast<float>(size_.height) * kUnitsPerDp : 0;
}

// Runs on every successful load but builds only once; later loads reuse the view.
void BannerView::Build() {
  if (view_) return;
  // Its own canvas over the game's and under toasts and videos; kept across scenes like the
  // network's own view.
  Object* root = Object::Create("NetworkABanner");
  Object::DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = 800;
  RectTransform::Of(root);
  view_ = root;

  bool bottom = position_ == AdPosition::Bottom;
  Vec2 box{size_.width * kUnitsPerDp, size_.height * kUnitsPerDp};
  Object* frame = Object::Create("View", &root->transform);
  RectTransform* fr = RectTransform::Of(frame);
  // Anchor and pivot share the same edge point, so the box lies flush with the top or bottom edge,
  // centred, and grows inwards. The standard size gives a box of 768 x 120.
  fr->anchorMin = fr->anchorMax = {0.5f, bottom ? 0.0f : 1.0f};
  fr->pivot = {0.5f, bottom ? 0.0f : 1.0f};
  fr->sizeDelta = box;
  auto* back = frame->AddComponent<UiImage>();
  back->color = Color(0.93f, 0.95f, 0.98f, 1);

  Object* stripe = Object::Create("Stripe", &frame->transform);
  RectTransform* sr = RectTransform::Of(stripe);
  sr->anchorMin = {0, 0};
  sr->anchorMax = {0, 1};
  sr->pivot = {0, 0.5f};
  sr->sizeDelta = {18, 0};
  auto* stripeImage = stripe->AddComponent<UiImage>();
  stripeImage->color = Color(0.16f, 0.45f, 0.95f, 1);
  stripeImage->raycastTarget = false;

  Object* badge = Object::Create("Badge", &frame->transform);
  RectTransform* br = RectTransform::Of(badge);
  br->anchorMin = br->anchorMax = br->pivot = {0, 1};
  br->anchoredPosition = {18, 0};
  br->sizeDelta = {70, 34};
  auto* badgeImage = badge->AddComponent<UiImage>();
  badgeImage->color = Color(1.0f, 0.77f, 0.14f, 1);
  badgeImage->raycastTarget = false;
  Object* badgeText = Object::Create("BadgeText", &badge->transform);
  RectTransform::Of(badgeText)->Stretch();
  auto* bt = badgeText->AddComponent<Text>();
  bt->text = GameMultiLang::Traduction("banner_ad").value_or("");
  bt->SetFont(GameMultiLang::CurrentFont());
  bt->fontSize = 24;
  bt->alignment = TextAnchor::MiddleCenter;
  bt->color = Color(0.1f, 0.14f, 0.22f, 1);
  bt->raycastTarget = false;

  Object* label = Object::Create("Text", &frame->transform);
  RectTransform* lr = RectTransform::Of(label);
  lr->anchorMin = {0, 0};
  lr->anchorMax = {1, 1};
  // With stretched anchors the negative size is a margin: a 768 x 120 box leaves 628 x 96 for the
  // text. The shift to the right makes room for the stripe and badge, which take the first 18 + 70
  // = 88 units.
  lr->sizeDelta = {-140, -24};
  lr->anchoredPosition = {30, 0};
  auto* t = label->AddComponent<Text>();
  t->text = GameMultiLang::Traduction("ads_network_banner").value_or("");
  t->SetFont(GameMultiLang::CurrentFont());
  t->fontSize = 44;
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 20;
  t->resizeTextMaxSize = 44;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color(0.1f, 0.14f, 0.22f, 1);
  t->raycastTarget = false;
  // Honours a Hide() made before the view existed.
  if (hidden_) root->SetActive(false);
}

}  // namespace game::ads
