#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/hub/ModeHub.h"
#include "game/localization/FarsiText.h"
#include "game/localization/GameMultiLang.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/SSTools.h"

namespace game {

void AdManager::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  config_ = ServicesConfig::Load();
  rewardedVideo.Configure(config_.rewarded);
}

void AdManager::Start() {
  if (instance.get() != this) return;
  LoadRewarded();
  // The main menu shows the banner again when it starts.
  if (GameMultiLang::CurrentAppStore() == GameMultiLang::AppStores::playstore) HideBanner();
}

void AdManager::Update() { rewardedVideo.Tick(engine::Time::unscaledDeltaTime); }

void AdManager::OnDestroy() {
  if (instance.get() != this) return;
  rewardedVideo.Reset();
  instance.reset();
}

void AdManager::LoadRewarded() {
  engine::Log::Debug("Loading the rewarded ad.");
  rewardedVideo.Load([](bool loaded, const std::string& info) {
    if (loaded)
      engine::Log::Debug("Rewarded ad loaded with response : " + info);
    else
      engine::Log::Error("Rewarded ad failed to load an ad with error : " + info);
  });
}

void AdManager::LoadRewardedAd(int rewardDiamond_, bool isRevive_) {
  rewardDiamond = rewardDiamond_;
  isRevive = isRevive_;
  if (rewardedVideo.state() == LocalRewardedVideo::State::Showing) return;
  bool bazar = GameMultiLang::CurrentAppStore() == GameMultiLang::AppStores::bazar;
  if (rewardedVideo.CanShowAd()) {
    engine::Ref<AdManager> self = this;
    rewardedVideo.Show({[self] {
                          if (self) self->SetVideoReward();
                        },
                        // One network serves every request here, so it refills after each
                        // video rather than only when a later request finds it spent.
                        [self] {
                          if (self) self->LoadRewarded();
                        }});
    return;
  }
  if (bazar) return;
  if (rewardedVideo.state() != LocalRewardedVideo::State::Loading) LoadRewarded();
  std::string message =
      GameMultiLang::IsEnglish() ? std::string(kNoAdEnglish) : ShapeFarsi(kNoAdFarsi);
  SSTools::ShowMessage(message, SSTools::Position::bottom, SSTools::Time::threeSecond);
}

void AdManager::ShowBanner() {
  if (customeBannerAd) customeBannerAd->SetActive(true);
}

void AdManager::HideBanner() {
  if (customeBannerAd) customeBannerAd->SetActive(false);
}

void AdManager::OpenAdUrl() {
  if (config_.advertiserLink.empty()) {
    engine::Log::Warning("AdManager: no advertiser link is configured");
    return;
  }
  engine::Application::OpenURL(config_.advertiserLink);
}

void AdManager::SetVideoReward() {
  hub::ModeHub* mode = hub::ModeHub::Current();
  if (isRevive) {
    if (mode)
      mode->Revive();
    else
      engine::Log::Warning("AdManager: a revive was earned with no mode running");
  } else if (!mode || !mode->CoinReward(rewardDiamond, *this)) {
    // No mode screen to count them out (a menu scene): the coins go straight to the record.
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    save->Data->AddCoin(rewardDiamond);
    save->SaveData();
  }
  AnalyticsLog::Send("show-reward-ad-for-diamond", "ad-diamond-counter", 1);
}

}  // namespace game
