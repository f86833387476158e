#pragma once
// The desktop's stand-in for ad network B, shaped like its client library: initialized with an
// app key; an ad is requested for a zone and answered with a response id; showing takes that
// response id and reports opened, rewarded, closed or an error with the zone. A response id is
// good for one show. Every callback runs on the main thread, from the network's tick.
#include <functional>
#include <map>
#include <string>

#include "game/services/StoreBuildConfig.h"
#include "game/services/ads/LocalAdNetwork.h"

namespace game::ads {

class NetworkB : public LocalAdNetwork {
 public:
  static constexpr const char* kName = "LocalNetworkB";
  static NetworkB& Get();

  struct InitListener {
    std::function<void(const std::string& networkName)> onInitializeSuccess;
    std::function<void(const std::string& error)> onInitializeFailed;
  };
  struct RequestListener {
    std::function<void(const std::string& responseId)> onAdAvailable;
    std::function<void(const std::string& message)> onError;
  };
  struct ShowListener {
    std::function<void(const std::string& zoneId)> onOpened;
    std::function<void(const std::string& zoneId)> onRewarded;
    std::function<void(const std::string& zoneId)> onClosed;
    std::function<void(const std::string& message)> onError;
  };

  void Initialize(const std::string& appKey, InitListener listener);
  bool initialized() const { return initialized_; }
  void RequestAd(const std::string& zoneId, RequestListener listener);
  void ShowAd(const std::string& responseId, ShowListener listener);

  int requests() const { return requests_; }
  int showsStarted() const { return shows_; }
  // Response ids answered and not yet shown.
  int readyAds() const { return static_cast<int>(ready_.size()); }
  void Reset();

 private:
  bool initialized_ = false;
  int requests_ = 0;
  int shows_ = 0;
  int responses_ = 0;
  struct Ready {
    std::string zoneId;
    float expiresAt;
  };
  std::map<std::string, Ready> ready_;
};

}  // namespace game::ads
