#pragma once
// Rewarded videos (a revive or coins) and the in-game advertiser banner. Long-lived.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/services/LocalRewardedVideo.h"
#include "game/services/ServicesConfig.h"

namespace game {

class AdManager : public engine::Component {
 public:
  static constexpr const char* kNoAdEnglish = "Ads not available";
  // Stored in logical order; shaped for display when shown.
  static constexpr const char* kNoAdFarsi = "برای نمایش تبلیغات دوباره کلیک کنید";

  static inline engine::Ref<AdManager> instance;

  engine::Ref<engine::Object> customeBannerAd;  // its button calls OpenAdUrl
  int rewardDiamond = 0;                        // coins for the current rewarded video
  bool isRevive = false;                        // the current video revives instead
  // The rewarded-video network of this build, configured from the services config.
  LocalRewardedVideo rewardedVideo;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v("customeBannerAd", customeBannerAd); }

  // Shows a rewarded video if one is loaded; otherwise asks for a new one and tells the player
  // (except on Cafebazaar builds, which stay silent).
  void LoadRewardedAd(int rewardDiamond, bool isRevive);
  void ShowBanner();
  void HideBanner();
  // Between games; shows nothing.
  void show_ads_ingames() {}
  void OpenAdUrl();
  // The reward of a video watched to the end, through the running mode's hub: its revive, or
  // coins paid through the mode's own screen (straight into the record where it has none).
  void SetVideoReward();

  const ServicesConfig& config() const { return config_; }

 private:
  void LoadRewarded();
  ServicesConfig config_;
};

}  // namespace game
