#pragma once
// The desktop's stand-in for ad network C, shaped like its client library: configured with an
// app id; a rewarded ad is prepared per placement id and reported, with its showing, to the
// listener object registered for that placement (held weakly: a listener that is gone hears
// nothing). Every callback runs on the main thread, from the network's tick.
#include <map>
#include <memory>
#include <string>

#include "game/services/StoreBuildConfig.h"
#include "game/services/ads/LocalAdNetwork.h"

namespace game::ads {

class NetworkC : public LocalAdNetwork {
 public:
  class RewardedListener {
   public:
    virtual ~RewardedListener() = default;
    virtual void OnError(const std::string& placementId, const std::string& message) = 0;
    virtual void OnRewardedAdLoaded(const std::string& placementId) = 0;
    // rewarded: the video was watched to the end.
    virtual void OnRewardedAdClosed(const std::string& placementId, bool rewarded) = 0;
  };

  static NetworkC& Get();

  void Initialize(const std::string& appId);
  bool initialized() const { return initialized_; }
  // Prepares one ad for the placement (a preparation under way is left to finish).
  void PrepareRewarded(const std::string& placementId);
  void SetRewardedListener(const std::string& placementId,
                           std::weak_ptr<RewardedListener> listener);
  bool IsRewardedLoaded(const std::string& placementId) const;
  bool IsPreparing(const std::string& placementId) const;
  void ShowRewarded(const std::string& placementId);

  int prepares() const { return prepares_; }
  int showsStarted() const { return shows_; }
  void Reset();

 private:
  enum class Slot { empty, preparing, loaded };
  void Tell(const std::string& placementId, const std::string& error);
  std::shared_ptr<RewardedListener> ListenerOf(const std::string& placementId) const;

  bool initialized_ = false;
  int prepares_ = 0;
  int shows_ = 0;
  struct Placement {
    Slot slot = Slot::empty;
    float expiresAt = 0;
  };
  std::map<std::string, Placement> placements_;
  std::map<std::string, std::weak_ptr<RewardedListener>> listeners_;
};

}  // namespace game::ads
