#pragma once
// The desktop's stand-in for ad network A, shaped like its client library: the client is
// initialized once; a rewarded ad is an object loaded for a unit id and shown once; a banner
// view for a unit id sits at the top or bottom of the screen once loaded. Loads answer after the
// configured latency, filled, empty or failed as the configuration draws; a loaded ad expires.
// Every callback runs on the main thread, from the network's tick.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/services/StoreBuildConfig.h"
#include "game/services/ads/AdError.h"
#include "game/services/ads/LocalAdNetwork.h"

namespace game::ads {

class NetworkA : public LocalAdNetwork {
 public:
  static constexpr const char* kAdapter = "LocalNetworkA";
  static NetworkA& Get();

  // The client's start-up; onComplete runs after the latency.
  void Initialize(std::function<void()> onComplete);
  bool initialized() const { return initialized_; }

  int loadsRequested() const { return loads_; }
  int showsStarted() const { return shows_; }
  void Reset();

  // For the ad objects.
  std::string NewResponseId();
  void CountLoad() { ++loads_; }
  void CountShow() { ++shows_; }

 private:
  bool initialized_ = false;
  int loads_ = 0;
  int shows_ = 0;
  int responses_ = 0;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
  // Loads an ad for the unit; done gets the ad or the error.
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);

  // Loaded, not yet shown, not expired, not destroyed.
  bool CanShowAd() const;
  // Plays the video; userEarnedReward runs when it has been watched to the end, before closed.
  void Show(std::function<void(const Reward&)> userEarnedReward);
  void Destroy();
  ResponseInfo GetResponseInfo() const { return info_; }

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

 private:
  ResponseInfo info_;
  float expiresAt_ = 0;  // network clock
  bool shown_ = false;
  bool destroyed_ = false;
};

class BannerView {
 public:
  enum class AdPosition { Top, Bottom };
  struct AdSize {
    int width = 320;  // density-independent pixels
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
  };
  // Canvas units (of the 1920 x 1080 reference screen) a density-independent pixel takes.
  static constexpr float kUnitsPerDp = 2.4f;

  BannerView(const std::string& unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;

  // Loads an ad into the view; it shows when loaded.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool loaded() const { return loaded_; }
  bool Visible() const;
  // Height on the reference screen (canvas units) while visible, else 0.
  float VisibleHeight() const;
  engine::Object* view() const { return view_.get(); }
  ResponseInfo GetResponseInfo() const { return info_; }

 private:
  void Build();
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  int generation_ = 0;
  ResponseInfo info_;
  engine::Ref<engine::Object> view_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::ads
