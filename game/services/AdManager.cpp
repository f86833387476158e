/*
 * Loads and shows rewarded videos and banners and pays out what a video earns. The app store
 * decides the networks: bazar uses C, other stores A and then B, with A's banner on playstore
 * only. Start loads ads ahead of need; LoadRewardedAd notes the wanted reward and shows a ready ad
 * or starts a load, and the networks' reward callbacks meet in SetVideoReward, which reads that
 * note. Callbacks that touch the manager hold an engine::Ref and test it, since an answer can come
 * after the manager is destroyed.
 */
#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/hub/ModeHub.h"
#include "game/localization/FarsiText.h"
#include "game/localization/GameMultiLang.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdIdentifiers.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/SSTools.h"
#include "game/services/ads/AdVideo.h"
#include "game/services/ads/NetworkB.h"
#include "game/services/ads/Networks.h"

namespace game {

using engine::Log;
using Store = GameMultiLang::AppStores;

namespace {

// The one place the advertiser's page is opened: the platform's web opener (http and https
// only; no shell ever sees the address).
void OpenAdvertiserLink(const std::string& link) { engine::Application::OpenURL(link); }

}  // namespace

// Network C's answers for the rewarded placement; it hears nothing once the manager is gone.
class AdManager::NetworkCListener : public ads::NetworkC::RewardedListener {
 public:
  explicit NetworkCListener(AdManager* owner) : owner_(owner) {}
  void OnError(const std::string&, const std::string& message) override {
    Log::Warning("Network C rewarded ad error : " + message);
  }
  void OnRewardedAdLoaded(const std::string&) override {
    Log::Debug("Network C rewarded ad loaded");
  }
  void OnRewardedAdClosed(const std::string& placementId, bool rewarded) override {
    if (rewarded) {
      Log::Debug("Network C rewarded ad watched to the end");
      if (owner_) owner_->SetVideoReward();
    } else {
      Log::Debug("Network C rewarded ad closed without the reward");
    }
    // Ready for the next request.
    ads::NetworkC::Get().PrepareRewarded(placementId);
  }

 private:
  engine::Ref<AdManager> owner_;
};

void AdManager::Awake() {
  // A duplicate leaves before it takes the config; Start and OnDestroy test instance again so that
  // it neither loads ads nor clears the live one.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  config_ = ServicesConfig::Shared();
  ads::EnsureNetworksConfigured();
}

void AdManager::Start() {
  if (instance.get() != this) return;
  ReportNetworks();
  // The return keeps networks A and B from starting on bazar, so LoadRewardedAd must make the same
  // split.
  if (GameMultiLang::CurrentAppStore() == Store::bazar) {
    StartNetworkC();
    return;
  }
  LoadNetworkARewarded();
  LoadNetworkABanner();
  StartNetworkB();
}

void AdManager::OnDestroy() {
  if (instance.get() != this) return;
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
  if (bannerView) {
    Log::Info("Destroying banner view.");
    bannerView->Destroy();
    bannerView.reset();
  }
  networkCRewardListener.reset();
  instance.reset();
}

void AdManager::ReportNetworks() {
  const StoreBuildConfig& b = config_.build;
  if (b.fileState == StoreBuildConfig::FileState::missing) {
    std::string path = ServicesConfig::FilePath();
    Log::Warning("No services config" + (path.empty() ? std::string() : " at " + path) +
                 ": every ad network and the push service are off");
    return;
  }
  // An unusable file has had its line already.
  if (b.fileState != StoreBuildConfig::FileState::read) return;
  // Absent and faulty networks get different lines; one that is present with an empty problem gets
  // none. Only the networks the current store uses are reported.
  auto report = [](const char* name, const AdNetworkConfig& n) {
    if (!n.present)
      Log::Warning(std::string("Ad network ") + name + " is not configured: it is off");
    else if (!n.problem.empty())
      Log::Warning(std::string("Ad network ") + name + " is off: " + n.problem);
  };
  if (GameMultiLang::CurrentAppStore() == Store::bazar) {
    report("C", b.networkC);
  } else {
    report("A", b.networkA);
    report("B", b.networkB);
  }
  if (!config_.advertiserLink.empty() && !ads::IsAdvertiserLink(config_.advertiserLink))
    Log::Warning(
        "The advertiser link is not a web address with utm_source, utm_medium and "
        "utm_campaign: the in-game banner opens nothing");
}

// ---- network A -------------------------------------------------------------------------------

void AdManager::LoadNetworkARewarded() {
  if (!ads::NetworkA::Get().enabled()) return;
  // The old ad is given up before the new one is asked for, so one rewarded ad at most is held,
  // and until the load answers LoadRewardedAd falls through to network B.
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  if (aLoading_) return;  // the answer on its way serves this request too
  Log::Debug("Loading the rewarded ad.");
  aLoading_ = true;
  int load = ++aLoad_;
  engine::Ref<AdManager> self = this;
  ads::RewardedAd::Load(
      config_.build.networkA.rewardedUnitId, ads::AdRequest{},
      [self, load](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
        // An ad that comes for a manager that is gone, or under a number other than the latest,
        // has no owner and is destroyed here: with aLoad_ at 3, an answer carrying 2 is discarded.
        if (!self || load != self->aLoad_) {
          if (ad) ad->Destroy();
          return;
        }
        // Cleared before the error test: a failed load is not retried by itself, but the next
        // request can start one.
        self->aLoading_ = false;
        if (error || !ad) {
          Log::Error("Rewarded ad failed to load an ad with error : " +
                     (error ? error->ToString() : std::string("no ad")));
          return;
        }
        Log::Debug("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
        self->rewardedAd = ad;
      });
}

void AdManager::LoadNetworkABanner() {
  // On other stores this returns before HideBanner, so the custom banner keeps its state.
  if (GameMultiLang::CurrentAppStore() != Store::playstore) return;
  if (ads::NetworkA::Get().enabled() && !config_.build.networkA.bannerUnitId.empty()) {
    if (!bannerView)
      bannerView = std::make_unique<ads::BannerView>(config_.build.networkA.bannerUnitId,
                                                     ads::BannerView::AdSize::Banner(),
                                                     ads::BannerView::AdPosition::Bottom);
    Log::Debug("Loading banner ad.");
    engine::Ref<AdManager> self = this;
    // The handlers are set before LoadAd, so an early answer finds them. bannerView is tested
    // besides the manager because OnDestroy resets it.
    bannerView->OnBannerAdLoaded = [self] {
      if (!self || !self->bannerView) return;
      Log::Debug("Banner view loaded an ad with response : " +
                 self->bannerView->GetResponseInfo().ToString());
      self->LiftCustomBanner();
    };
    bannerView->OnBannerAdLoadFailed = [](const ads::AdError& e) {
      Log::Error("Banner view failed to load an ad with error : " + e.ToString());
    };
    bannerView->LoadAd(ads::AdRequest{});
  }
  // The main menu shows it again when it starts.
  HideBanner();
}

// ---- network B -------------------------------------------------------------------------------

void AdManager::StartNetworkB() {
  if (!ads::NetworkB::Get().enabled()) return;
  engine::Ref<AdManager> self = this;
  ads::NetworkB::Get().Initialize(
      config_.build.networkB.appKey,
      {[self](const std::string& name) {
         Log::Debug(name + " Initialized Successfully");
         // The first request waits for this callback, since RequestNetworkBRewarded does nothing
         // until initialized() is true.
         if (self) self->RequestNetworkBRewarded();
       },
       [](const std::string& error) { Log::Error("Network B failed to initialize: " + error); }});
}

void AdManager::RequestNetworkBRewarded() {
  ads::NetworkB& b = ads::NetworkB::Get();
  if (!b.enabled() || !b.initialized() || bRequesting_) return;
  // One request runs at a time. Both callbacks clear the flag; if one did not, no further ad would
  // be requested.
  bRequesting_ = true;
  engine::Ref<AdManager> self = this;
  b.RequestAd(config_.build.networkB.rewardedZoneId, {[self](const std::string& responseId) {
                                                        Log::Debug("on response " + responseId);
                                                        if (!self) return;
                                                        self->bRequesting_ = false;
                                                        // A non-empty id is what tells LoadRewardedAd that
                                                        // network B has an ad to show.
                                                        self->networkBRewardResponseId = responseId;
                                                      },
                                                      [self](const std::string& message) {
                                                        Log::Warning("Error " + message);
                                                        if (self) self->bRequesting_ = false;
                                                      }});
}

// ---- network C -------------------------------------------------------------------------------

void AdManager::StartNetworkC() {
  ads::NetworkC& c = ads::NetworkC::Get();
  if (!c.enabled()) return;
  const std::string& placement = config_.build.networkC.rewardedPlacementId;
  c.Initialize(config_.build.networkC.appId);
  networkCRewardListener = std::make_shared<NetworkCListener>(this);
  // The listener is in place before the first preparation, so its result is heard.
  c.SetRewardedListener(placement, networkCRewardListener);
  c.PrepareRewarded(placement);
}

// ---- rewarded videos -------------------------------------------------------------------------

void AdManager::LoadRewardedAd(int rewardDiamond_, bool isRevive_) {
  // The video on screen keeps its own reward.
  if (VideoShowing()) return;
  // Noted before it is known whether an ad is ready; SetVideoReward reads these fields when the
  // video pays. Without the test above, asking for 50 coins during a revive video would turn the
  // revive into coins.
  rewardDiamond = rewardDiamond_;
  isRevive = isRevive_;
  engine::Ref<AdManager> self = this;

  if (GameMultiLang::CurrentAppStore() == Store::bazar) {
    ads::NetworkC& c = ads::NetworkC::Get();
    const std::string& placement = config_.build.networkC.rewardedPlacementId;
    if (!c.enabled()) return;
    // One call does one step: it shows a loaded ad or starts a preparation, so a player who finds
    // none ready has to ask again.
    if (c.IsRewardedLoaded(placement))
      c.ShowRewarded(placement);
    else if (!c.IsPreparing(placement))
      c.PrepareRewarded(placement);  // a failed preparation is tried again, without a word
    return;
  }

  if (rewardedAd && rewardedAd->CanShowAd()) {
    rewardedAd->OnAdFullScreenContentClosed = [self] {
      Log::Debug("Rewarded ad full screen content closed.");
      if (self) self->LoadNetworkARewarded();  // ready for the next request
    };
    rewardedAd->OnAdFullScreenContentFailed = [self](const ads::AdError& e) {
      Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
      if (self) self->LoadNetworkARewarded();
    };
    // The reward comes through this callback alone; the closing callback just loads the next ad,
    // so closing pays nothing.
    rewardedAd->Show([self](const ads::Reward&) {
      if (self) self->SetVideoReward();
    });
    return;
  }

  if (!networkBRewardResponseId.empty()) {
    // A copy, because the callbacks clear the member and the argument must not change under
    // ShowAd.
    std::string responseId = networkBRewardResponseId;
    // The zone's identifier stays out of the log: the lines name the zone by its use.
    ads::NetworkB::Get().ShowAd(responseId,
                                {[](const std::string&) { Log::Debug("onOpenAd rewarded zone"); },
                                 [self](const std::string&) {
                                   Log::Debug("onReward rewarded zone");
                                   if (!self) return;
                                   self->SetVideoReward();
                                   self->networkBRewardResponseId.clear();
                                 },
                                 [self](const std::string&) {
                                   Log::Debug("onCloseAd rewarded zone");
                                   if (!self) return;
                                   // Needed as well as the clearing at the reward, since a video
                                   // closed early may bring no reward. The id goes before the new
                                   // request, so a stale one cannot pass as ready.
                                   self->networkBRewardResponseId.clear();
                                   self->RequestNetworkBRewarded();
                                 },
                                 [self](const std::string& message) {
                                   Log::Warning("onError " + message);
                                   if (!self) return;
                                   self->networkBRewardResponseId.clear();
                                   self->RequestNetworkBRewarded();
                                 }});
    return;
  }

  // Neither network had an ad. Both calls return at once if their network is off or already
  // loading, so repeated taps do not pile up requests; the video is not shown when it arrives, and
  // the player asks again.
  LoadNetworkARewarded();
  RequestNetworkBRewarded();
  ShowNoAdToast();
}

void AdManager::ShowNoAdToast() {
  std::string message =
      GameMultiLang::IsEnglish() ? std::string(kNoAdEnglish) : ShapeFarsi(kNoAdFarsi);
  SSTools::ShowMessage(message, SSTools::Position::bottom, SSTools::Time::threeSecond);
}

// A revive goes to the running mode and adds no coins. Otherwise the mode is offered the coins
// first, and if there is none or CoinReward returns false they are added to the record: 50 coins
// earned in a menu raise it by 50.
void AdManager::SetVideoReward() {
  hub::ModeHub* mode = hub::ModeHub::Current();
  if (isRevive) {
    if (mode)
      mode->Revive();
    else
      Log::Warning("AdManager: a revive was earned with no mode running");
  } else if (!mode || !mode->CoinReward(rewardDiamond, *this)) {
    // No mode screen to count them out (a menu scene): the coins go straight to the record.
    if (SaveLoadSystem* save = SaveLoadSystem::Instance()) {
      save->Data->AddCoin(rewardDiamond);
      // Saved at once, so the coins do not wait for a later save.
      save->SaveData();
    }
  }
  AnalyticsLog::Send("show-reward-ad-for-diamond", "ad-diamond-counter", 1);
}

bool AdManager::VideoShowing() { return ads::AdVideo::Playing(); }
engine::Object* AdManager::VideoOverlay() { return ads::AdVideo::Overlay(); }
engine::Object* AdManager::VideoCloseButton() { return ads::AdVideo::CloseButton(); }

// ---- banners ---------------------------------------------------------------------------------

void AdManager::ShowBanner() {
  if (!customeBannerAd) return;
  customeBannerAd->SetActive(true);
  LiftCustomBanner();
}

void AdManager::HideBanner() {
  if (customeBannerAd) customeBannerAd->SetActive(false);
}

void AdManager::LiftCustomBanner() {
  if (!customeBannerAd || customeBannerAd->transform.childCount() == 0) return;
  // The first child is moved, not the holder. Its y becomes the network banner's visible height,
  // so 50 puts it 50 units up, and without a network banner it returns to 0.
  engine::Object* banner = customeBannerAd->transform.GetChild(0)->gameObject();
  if (auto* rt = banner->GetComponent<engine::ui::RectTransform>())
    rt->anchoredPosition.y = bannerView ? bannerView->VisibleHeight() : 0;
}

void AdManager::OpenAdUrl() {
  // Tested again at each call, so an empty or ill-formed link opens nothing.
  if (!ads::IsAdvertiserLink(config_.advertiserLink)) {
    Log::Warning("AdManager: no advertiser link is configured");
    return;
  }
  OpenAdvertiserLink(config_.advertiserLink);
}

}  // namespace game
