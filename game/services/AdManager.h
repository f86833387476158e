#pragma once
// The one place that talks to the ad networks: rewarded videos (a revive or coins) from the
// networks of this store build, in their order (network A's loaded ad, else network B's ready
// ad; network C alone on Cafebazaar builds), network A's bottom banner on Google Play builds,
// and the in-game advertiser banner that menus and HUDs show and hide. Long-lived.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/services/ServicesConfig.h"
#include "game/services/ads/NetworkA.h"
#include "game/services/ads/NetworkC.h"

namespace game {

class AdManager : public engine::Component {
 public:
  static constexpr const char* kNoAdEnglish = "Ads not available";
  // Stored in logical order; shaped for display when shown.
  static constexpr const char* kNoAdFarsi = "برای نمایش تبلیغات دوباره کلیک کنید";

  static inline engine::Ref<AdManager> instance;

  engine::Ref<engine::Object> customeBannerAd;  // its button calls OpenAdUrl
  std::shared_ptr<ads::RewardedAd> rewardedAd;  // network A's loaded ad, or none
  std::unique_ptr<ads::BannerView> bannerView;  // network A's banner (Google Play builds)
  std::string networkBRewardResponseId;         // network B's ready ad; empty: none
  std::shared_ptr<ads::NetworkC::RewardedListener> networkCRewardListener;
  int rewardDiamond = 0;  // coins for the current rewarded video
  bool isRevive = false;  // the current video revives instead

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v("customeBannerAd", customeBannerAd); }

  // Shows a rewarded video from the first network that has one; otherwise asks the networks
  // again and tells the player (Cafebazaar builds stay silent). Ignored while a video plays.
  void LoadRewardedAd(int rewardDiamond, bool isRevive);
  void ShowBanner();
  void HideBanner();
  // Between games; shows nothing.
  void show_ads_ingames() {}
  void OpenAdUrl();
  // The reward of a video watched to the end, through the running mode's hub: its revive, or
  // coins paid through the mode's own screen (straight into the record where it has none).
  void SetVideoReward();

  // The video on screen, whichever network plays it.
  static bool VideoShowing();
  static engine::Object* VideoOverlay();
  static engine::Object* VideoCloseButton();

  const ServicesConfig& config() const { return config_; }

 private:
  class NetworkCListener;
  void ReportNetworks();
  void LoadNetworkARewarded();
  void LoadNetworkABanner();
  void StartNetworkB();
  void RequestNetworkBRewarded();
  void StartNetworkC();
  // The in-game banner sits above network A's while that one is on screen.
  void LiftCustomBanner();
  void ShowNoAdToast();

  ServicesConfig config_;
  int aLoad_ = 0;          // the latest load of A's rewarded ad; older answers are dropped
  bool aLoading_ = false;  // a load of A's rewarded ad is on its way
  bool bRequesting_ = false;
};

}  // namespace game
