/*
 * Hands out response ids for zones and redeems each one for a single video. Initialize has to
 * succeed before RequestAd accepts anything; an answered request puts its id, zone and expiry in
 * ready_, and ShowAd takes that entry out again. Refusals and request outcomes are delivered
 * through the timers, and listeners are copied into the closures, so callers need not keep them.
 */
#include "game/services/ads/NetworkB.h"

#include <cstdio>

#include "game/services/AdIdentifiers.h"
#include "game/services/ads/AdVideo.h"

namespace game::ads {

NetworkB& NetworkB::Get() {
  static NetworkB b;
  return b;
}

// The key and the enabled flag are judged at the call, and only the result is delayed. A refusal
// skips the latency.
void NetworkB::Initialize(const std::string& appKey, InitListener listener) {
  bool valid = enabled_ && IsAppKey(appKey);
  timers_.After(valid ? sim_.latency : 0, [this, valid, listener] {
    if (!valid) {
      if (listener.onInitializeFailed) listener.onInitializeFailed("the app key is not known");
      return;
    }
    initialized_ = true;
    if (listener.onInitializeSuccess) listener.onInitializeSuccess(kName);
  });
}

// Refused requests count in requests_ too. An empty refused string means the request was accepted.
void NetworkB::RequestAd(const std::string& zoneId, RequestListener listener) {
  ++requests_;
  std::string refused;
  if (!initialized_)
    refused = "the network is not initialized";
  else if (!IsZoneId(zoneId))
    refused = "the zone is not known";
  if (!refused.empty()) {
    timers_.After(0, [listener, refused] {
      if (listener.onError) listener.onError(refused);
    });
    return;
  }
  timers_.After(sim_.latency, [this, zoneId, listener] {
    if (Draw() < sim_.loadErrorRate) {
      if (listener.onError) listener.onError("network error");
      return;
    }
    if (Draw() >= sim_.fillRate) {
      if (listener.onError) listener.onError("no ad available for the zone");
      return;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "b-%04d-%08x", ++responses_,
                  static_cast<unsigned>(Draw() * 4294967295.0f));
    // Stored before the listener hears of it, so onAdAvailable may call ShowAd with the id
    // straight away.
    ready_[buf] = {zoneId, clock_ + sim_.expiry};
    if (listener.onAdAvailable) listener.onAdAvailable(buf);
  });
}

void NetworkB::ShowAd(const std::string& responseId, ShowListener listener) {
  auto it = ready_.find(responseId);
  std::string error, zoneId;
  // The checks run in order and stop at the first failure, so an unknown or expired id uses no
  // draw. An expired entry stays in ready_ until someone tries to show it.
  if (it == ready_.end() || it->second.expiresAt <= clock_)
    error = "no ad for this response id";
  else if (Draw() < sim_.showErrorRate)
    error = "the video could not start";
  else if (AdVideo::Playing())
    error = "another video is playing";
  if (it != ready_.end()) {
    // The zone is copied first because erasing the entry destroys it, and the callbacks below
    // still need it.
    zoneId = it->second.zoneId;
    ready_.erase(it);  // one show per response id, whatever happens
  }
  if (!error.empty()) {
    timers_.After(0, [listener, error] {
      if (listener.onError) listener.onError(error);
    });
    return;
  }
  ++shows_;
  if (listener.onOpened) listener.onOpened(zoneId);
  AdVideo::Play("B", sim_.duration, [listener, zoneId](bool watched) {
    if (watched && listener.onRewarded) listener.onRewarded(zoneId);
    if (listener.onClosed) listener.onClosed(zoneId);
  });
}

void NetworkB::Reset() {
  timers_.Clear();
  *this = NetworkB{};
}

}  // namespace game::ads
