/*
 * Keeps one ad slot per placement, moving from empty to preparing to loaded and back to empty when
 * shown. Outcomes go to whichever listener is registered for the placement when they are reported,
 * not when the request was made. Initialize takes effect at once, and PrepareRewarded must have
 * loaded an ad before ShowRewarded can play one.
 */
#include "game/services/ads/NetworkC.h"

#include "game/services/AdIdentifiers.h"
#include "game/services/ads/AdVideo.h"

namespace game::ads {

NetworkC& NetworkC::Get() {
  static NetworkC c;
  return c;
}

void NetworkC::Initialize(const std::string& appId) { initialized_ = enabled_ && IsUuid(appId); }

// Gives null both when no listener was registered and when it has since been destroyed. The
// returned pointer keeps the listener alive during the call made on it.
std::shared_ptr<NetworkC::RewardedListener> NetworkC::ListenerOf(
    const std::string& placementId) const {
  auto it = listeners_.find(placementId);
  return it == listeners_.end() ? nullptr : it->second.lock();
}

void NetworkC::Tell(const std::string& placementId, const std::string& error) {
  timers_.After(0, [this, placementId, error] {
    if (auto l = ListenerOf(placementId)) l->OnError(placementId, error);
  });
}

// A call during a running preparation is counted but gets no answer of its own; the one pending
// answer serves both. Preparing a loaded placement gives up the ad it held, so IsRewardedLoaded is
// false until the new answer.
void NetworkC::PrepareRewarded(const std::string& placementId) {
  ++prepares_;
  if (!initialized_) return Tell(placementId, "the network is not initialized");
  if (!IsUuid(placementId)) return Tell(placementId, "the placement is not known");
  Placement& p = placements_[placementId];
  if (p.slot == Slot::preparing) return;
  p.slot = Slot::preparing;
  timers_.After(sim_.latency, [this, placementId] {
    Placement& p = placements_[placementId];
    std::string error;
    if (Draw() < sim_.loadErrorRate)
      error = "network error";
    else if (Draw() >= sim_.fillRate)
      error = "no ad to show";
    if (!error.empty()) {
      p.slot = Slot::empty;
      if (auto l = ListenerOf(placementId)) l->OnError(placementId, error);
      return;
    }
    // Slot and expiry are set before the listener is told, so it may call ShowRewarded from inside
    // OnRewardedAdLoaded.
    p.slot = Slot::loaded;
    p.expiresAt = clock_ + sim_.expiry;
    if (auto l = ListenerOf(placementId)) l->OnRewardedAdLoaded(placementId);
  });
}

void NetworkC::SetRewardedListener(const std::string& placementId,
                                   std::weak_ptr<RewardedListener> listener) {
  listeners_[placementId] = std::move(listener);
}

bool NetworkC::IsRewardedLoaded(const std::string& placementId) const {
  auto it = placements_.find(placementId);
  return it != placements_.end() && it->second.slot == Slot::loaded &&
         it->second.expiresAt > clock_;
}

bool NetworkC::IsPreparing(const std::string& placementId) const {
  auto it = placements_.find(placementId);
  return it != placements_.end() && it->second.slot == Slot::preparing;
}

void NetworkC::ShowRewarded(const std::string& placementId) {
  if (!IsRewardedLoaded(placementId)) return Tell(placementId, "no prepared ad to show");
  // Emptied before the draw and the busy check, so a show that fails also costs the prepared ad.
  placements_[placementId].slot = Slot::empty;  // one show per prepared ad
  if (Draw() < sim_.showErrorRate) return Tell(placementId, "the video could not start");
  if (AdVideo::Playing()) return Tell(placementId, "another video is playing");
  ++shows_;
  AdVideo::Play("C", sim_.duration, [this, placementId](bool watched) {
    if (auto l = ListenerOf(placementId)) l->OnRewardedAdClosed(placementId, watched);
  });
}

void NetworkC::Reset() {
  timers_.Clear();
  *this = NetworkC{};
}

}  // namespace game::ads
