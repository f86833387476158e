// The ad manager over the local networks: latency, the full-screen countdown, rewards only at
// the end, the reward through the running mode's hub, the no-ad toast by language and store,
// network A's banner on Google Play builds and the in-game banner, the advertiser link.
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/localization/FarsiText.h"
#include "game/services/SSTools.h"
#include "tests/game/services/AdsFixture.h"
#include "tests/support/RecordingHub.h"

namespace ads_test {
namespace {

using nlohmann::json;

// Every network configured, answering after `latency`, videos of `duration` seconds.
json Config(const std::string& store, float latency, float duration, bool banner = false) {
  // The banner is off unless asked for, so the video tests run without network A's banner.
  return ServicesConfigDir::AllNetworks(store, latency, duration, banner);
}

// Follows one rewarded ad through its whole life: loading, countdown, payment and the reload that
// prepares the next request.
TEST_F(AdsTest, AVideoLoadsAfterItsLatencyAndPaysOnlyAtTheEndOfItsCountdown) {
  AdManager* ads = Start(Config("playstore", 0.5f, 2));
  EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
  EXPECT_FALSE(ads->rewardedAd);
  // Stops just short of the 0.5 second latency. The next step brings the total to 0.55 seconds,
  // when the ad must have arrived.
  RunSeconds(0.45f);
  EXPECT_FALSE(ads->rewardedAd);
  RunSeconds(0.1f);
  ASSERT_TRUE(ads->rewardedAd);
  EXPECT_TRUE(ads->rewardedAd->CanShowAd());
  EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : {ResponseId: a-"));

  // Coins, with no mode running: they go to the record directly.
  ads->LoadRewardedAd(25, false);
  engine::Object* overlay = AdManager::VideoOverlay();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(game::ads::AdVideo::Network(), "A");
  // The countdown text is reached by its path in the overlay, so renaming or moving those objects
  // breaks this lookup.
  auto* countdown = overlay->transform.Find("Video/PlayIcon/Countdown")
                        ->gameObject()
                        ->GetComponent<engine::ui::Text>();
  EXPECT_EQ(countdown->text, "2");
  // Of the 2 seconds, 0.8 remain after this step and the text shows 1, so the countdown rounds up
  // and does not show 0 while the video still runs.
  RunSeconds(1.2f);
  EXPECT_EQ(countdown->text, "1");
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 0);
  // The total is now 2.1 seconds, just past the end. Only here may the overlay close and the
  // balance go from 50 to 75.
  RunSeconds(0.9f);
  EXPECT_FALSE(AdManager::VideoOverlay());
  EXPECT_EQ(Coins(), 75);
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 1);
  // Reloaded after the show, for the next request.
  EXPECT_FALSE(ads->rewardedAd);
  // The replacement ad waits out the same 0.5 second latency before it can be shown.
  RunSeconds(0.6f);
  ASSERT_TRUE(ads->rewardedAd);
  EXPECT_TRUE(ads->rewardedAd->CanShowAd());
}

// A situation when the video ends and where its reward must land. At most one of the last three
// numbers is non-zero, because a reward goes to a single place.
struct RewardCase {
  const char* name;
  bool modeRunning;
  bool modePaysCoins;
  bool revive;
  int revives;     // the hub's
  int modeCoins;   // paid through the mode's screen
  int recordGain;  // credited to the record directly
  friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
};

class RewardTest : public AdsTest, public testing::WithParamInterface<RewardCase> {};

// The reward reaches whichever mode runs through its hub; the ad service knows no mode.
TEST_P(RewardTest, AWatchedVideoRevivesOrPaysThroughTheRunningMode) {
  const RewardCase& c = GetParam();
  AdManager* ads = Start(Config("playstore", 0, 1));
  // Even with no latency the networks answer while frames run, so one frame is needed before an ad
  // can be shown.
  RunFrames(1);
  testing_support::RecordingHub* hub = nullptr;
  if (c.modeRunning) {
    // The hub is never handed to the ad manager: it has to find the running mode by itself, which
    // is what the test is about.
    hub = testing_support::RecordingHub::Make();
    hub->paysCoins = c.modePaysCoins;
  }
  // Taken before the video, so the check covers only what this reward adds to the record.
  int coins = Coins();
  ads->LoadRewardedAd(25, c.revive);
  ASSERT_TRUE(AdManager::VideoShowing());
  RunSeconds(1.1f);
  EXPECT_FALSE(AdManager::VideoOverlay());
  EXPECT_EQ(Coins(), coins + c.recordGain);
  if (hub) {
    EXPECT_EQ(hub->revives, c.revives);
    // The hub collects each payment it receives, so the size shows that the mode was paid once, or
    // not at all, and not twice.
    EXPECT_EQ(hub->coins.size(), c.modeCoins ? 1u : 0u);
    if (c.modeCoins) {
      EXPECT_EQ(hub->coins[0], c.modeCoins);
    }
  } else {
    // The one case without a hub is a revive, which has nobody to receive it. It must be logged
    // and must not turn into coins.
    EXPECT_TRUE(log.Contains("a revive was earned with no mode running"));
  }
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 1);
}

// The second and third cases differ only in whether the mode pays coins itself. If it does, 25
// goes to the hub and the record gains nothing there; if not, the record gains the 25 directly.
INSTANTIATE_TEST_SUITE_P(
    Modes, RewardTest,
    testing::Values(RewardCase{"Revive", true, false, true, 1, 0, 0},
                    RewardCase{"CoinsOnTheModesScreen", true, true, false, 0, 25, 0},
                    RewardCase{"CoinsWithoutAScreen", true, false, false, 0, 0, 25},
                    RewardCase{"ReviveWithNoModeRunning", false, false, true, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A time scale of zero stops game time, so the countdown has to follow real time or the player
// would be stuck behind the video. The watched video is also counted when its reward is 0 coins.
TEST_F(AdsTest, TheVideoPlaysOnWhileTheGameIsPausedAndAZeroCoinVideoStillCounts) {
  AdManager* ads = Start(Config("playstore", 0, 1));
  RunFrames(1);
  engine::Time::timeScale = 0;
  ads->LoadRewardedAd(0, false);
  ASSERT_TRUE(AdManager::VideoOverlay());
  RunSeconds(1.1f);
  EXPECT_FALSE(AdManager::VideoOverlay());
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 1);
}

// Closes a three second video after one second. Nothing is paid or counted, and the network loads
// exactly one new ad.
TEST_F(AdsTest, ClosingTheVideoEarlyGrantsNothingAndTheNetworkRefills) {
  AdManager* ads = Start(Config("playstore", 0, 3));
  RunFrames(1);
  int loads = A().loadsRequested();
  ads->LoadRewardedAd(10, false);
  RunSeconds(1);
  TapClose();
  EXPECT_FALSE(AdManager::VideoOverlay());
  // Runs past the moment when the video would have ended, to catch a reward left pending after the
  // close.
  RunSeconds(3);
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 0);
  EXPECT_EQ(A().loadsRequested(), loads + 1);
  EXPECT_TRUE(ads->rewardedAd && ads->rewardedAd->CanShowAd());
}

// The second request must not replace the reward of the video on screen. If it did, the player
// would get 40 coins instead of the revive promised first.
TEST_F(AdsTest, ARequestWhileAVideoPlaysLeavesThatVideosRewardAlone) {
  AdManager* ads = Start(Config("playstore", 0, 1));
  RunFrames(1);
  auto* hub = testing_support::RecordingHub::Make();
  ads->LoadRewardedAd(0, true);
  ads->LoadRewardedAd(40, false);
  // Checked straight after the second call, before the video ends, to show that the request itself
  // left the flag alone.
  EXPECT_TRUE(ads->isRevive);
  RunSeconds(1.1f);
  EXPECT_EQ(hub->revives, 1);
  EXPECT_EQ(Coins(), 50);
}

TEST_F(AdsTest, AnAdThatExpiredGivesWayToNetworkB) {
  json config = Config("playstore", 0, 1);
  // Five seconds of validity, short enough for the ad to run out during the test.
  config["ads"]["networkA"]["expiry"] = 5;
  AdManager* ads = Start(config);
  RunSeconds(0.2f);
  ASSERT_TRUE(ads->rewardedAd);
  // Network B must already have an ad ready, otherwise the fallback below could not show one.
  ASSERT_FALSE(ads->networkBRewardResponseId.empty());
  RunSeconds(5);
  // The expired ad object still exists, so a check for null would not be enough: CanShowAd is what
  // reports the expiry.
  EXPECT_FALSE(ads->rewardedAd->CanShowAd());
  ads->LoadRewardedAd(10, false);
  EXPECT_EQ(game::ads::AdVideo::Network(), "B");
  EXPECT_TRUE(log.Contains("onOpenAd rewarded zone"));
}

// One store and language, and the message expected there. The text is a std::string rather than a
// pointer because one case builds it at run time by shaping the Farsi message.
struct NoAdCase {
  const char* name;
  const char* store;
  const char* language;
  bool toast;
  std::string text;
  friend void PrintTo(const NoAdCase& c, std::ostream* os) { *os << c.name; }
};

class NoAdTest : public AdsTest, public testing::WithParamInterface<NoAdCase> {};

// With no ad to show, the request must pay nothing, ask the networks again and, depending on the
// store, show a message.
TEST_P(NoAdTest, WithoutFillTheNetworksAreAskedAgainAndThePlayerTold) {
  const NoAdCase& c = GetParam();
  // Set before the manager starts, so the language is in place by the time a message is needed.
  engine::Settings::SetString("_language", c.language);
  json config = Config(c.store, 0, 1);
  // The networks still answer, but with no ad to offer.
  config["ads"]["rewarded"]["fill"] = false;
  AdManager* ads = Start(config);
  RunFrames(2);
  // Taken after the start-up requests, so the later checks count only what the player's own
  // request caused.
  int loads = A().loadsRequested(), requests = B().requests(), prepares = C().prepares();
  ads->LoadRewardedAd(10, false);
  RunFrames(1);
  EXPECT_FALSE(AdManager::VideoOverlay());
  EXPECT_EQ(Coins(), 50);
  // In the silent store only network C is checked for a new request, and the test ends there
  // because there is no toast to examine.
  if (!c.toast) {
    EXPECT_FALSE(Toast());
    EXPECT_EQ(C().prepares(), prepares + 1);  // asked again, without a word
    return;
  }
  EXPECT_EQ(A().loadsRequested(), loads + 1);
  EXPECT_EQ(B().requests(), requests + 1);
  ASSERT_TRUE(Toast());
  EXPECT_EQ(ToastText(), c.text);
  // At the bottom, 100 units up, centred; gone after three seconds.
  auto* panel = engine::ui::RectTransform::Of(Toast()->transform.GetChild(0)->gameObject());
  EXPECT_EQ(panel->anchorMin, engine::Vec2(0.5f, 0));
  EXPECT_NEAR(panel->anchoredPosition.y, 100, 1e-4f);
  // Together with the frame already run this stays within the three seconds. The next 0.2 seconds
  // pass the limit, so the toast must go between the two checks.
  RunSeconds(2.9f);
  EXPECT_TRUE(Toast());
  RunSeconds(0.2f);
  EXPECT_FALSE(Toast());
}

INSTANTIATE_TEST_SUITE_P(Stores, NoAdTest,
                         testing::Values(NoAdCase{"PlayStoreEnglish", "playstore", "En", true,
                                                  "Ads not available"},
                                         NoAdCase{"MyketFarsi", "myket", "", true,
                                                  game::ShapeFarsi(AdManager::kNoAdFarsi)},
                                         NoAdCase{"BazarSilent", "bazar", "", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BannerCase {
  const char* store;
  bool networkBanner;
  bool customeShownAtStart;
};

// Network A's banner and the in-game banner are separate objects. The first may appear on one
// store only, while the second can be shown and hidden on all three.
TEST_F(AdsTest, NetworkAsBannerOnlyOnGooglePlayAndTheInGameBannerTogglesOnEveryStore) {
  for (BannerCase c : {BannerCase{"playstore", true, false}, BannerCase{"myket", false, true},
                       BannerCase{"bazar", false, true}}) {
    SCOPED_TRACE(c.store);
    // Each store needs a manager started from scratch, because the previous one would otherwise
    // stay as the instance.
    engine::Engine::Reset();
    AdManager* ads = Start(Config(c.store, 0.2f, 1, true));
    EXPECT_EQ(banner->activeSelf(), c.customeShownAtStart);
    // Just past the 0.2 second latency, when a banner that was requested has arrived.
    RunSeconds(0.3f);
    EXPECT_EQ(bool(ads->bannerView), c.networkBanner);
    EXPECT_EQ(log.Contains("Banner view loaded an ad with response"), c.networkBanner);
    if (c.networkBanner) {
      ASSERT_TRUE(ads->bannerView->Visible());
      // At the bottom, centred, the standard banner's shape.
      auto* view = ads->bannerView->view()->transform.GetChild(0)->gameObject();
      // Measured on the screen after layout. The shape is compared as a ratio, 320 / 50 = 6.4, so
      // the check does not depend on the scale.
      engine::ui::Rect r = engine::ui::RectTransform::Of(view)->screenRect();
      EXPECT_NEAR(r.center().x, 960, 1);
      EXPECT_NEAR(r.y, 0, 1);
      EXPECT_NEAR(r.width / r.height, 320.0f / 50.0f, 0.01f);
    }
    ads->ShowBanner();
    EXPECT_TRUE(banner->activeSelf());
    // Above network A's banner while that one shows.
    float lift = engine::ui::RectTransform::Of(bannerChild.get())->anchoredPosition.y;
    // The in-game banner moves up by the height of network A's banner, 50 dp converted to
    // interface units, and sits at 0 when there is none to clear.
    EXPECT_FLOAT_EQ(lift, c.networkBanner ? 50 * game::ads::BannerView::kUnitsPerDp : 0);
    ads->HideBanner();
    EXPECT_FALSE(banner->activeSelf());
    // Cleared so that the "Banner view loaded" line from one store is not found while the next one
    // is checked.
    log.Clear();
  }
}

// Destroying the manager must also take down the banner view and clear the static instance, or a
// later scene would meet a banner without an owner.
TEST_F(AdsTest, TheManagerLeavesWithItsAdsAndBanner) {
  AdManager* ads = Start(Config("playstore", 0, 1, true));
  RunFrames(2);
  ASSERT_TRUE(ads->bannerView && ads->bannerView->view());
  // Holds a reference to the view, because the manager that leads to it is about to go. It tests
  // false once the object is destroyed.
  engine::Ref<engine::Object> view = ads->bannerView->view();
  engine::Object::Destroy(ads->gameObject());
  RunFrames(2);
  EXPECT_TRUE(log.Contains("Destroying banner view."));
  EXPECT_FALSE(view);
  EXPECT_FALSE(AdManager::instance);
}

// The duplicate goes within a frame and the instance stays the first manager, which lives in the
// persistent scene and so is not unloaded with the current one.
TEST_F(AdsTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneChanges) {
  AdManager* first = Start(Config("playstore", 0, 1));
  engine::Ref<engine::Object> second = engine::Object::Create("Second");
  second->AddComponent<AdManager>();
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(AdManager::instance.get(), first);
  EXPECT_EQ(first->gameObject()->scene(), engine::Engine::PersistentScene());
}

// A good link is opened complete but logged without its query, and a malformed one is reported at
// start and never opened.
TEST_F(AdsTest, TheAdvertiserLinkOpensThroughThePlatformOnlyWhenWellFormed) {
  json config = Config("myket", 0, 1);
  AdManager* ads = Start(config);
  ads->OpenAdUrl();
  // The whole link, tracking keys and all, reaches the platform's web opener; the log has the
  // page only.
  ASSERT_TRUE(engine::Platform::recordingWeb());
  EXPECT_EQ(engine::Platform::recordingWeb()->opened,
            std::vector<std::string>{testing_support::kAdvertiserLink});
  EXPECT_TRUE(log.Contains("Open URL https://ads.example.org/landing"));
  // The tracking keys belong to the opened address only and must not reach the log.
  EXPECT_FALSE(log.Contains("utm_"));
  log.Clear();
  // Each link breaks one rule: the first has no utm_campaign, the second is not a web address
  // although it has all three keys, and the third has a space in its path.
  for (const char* bad : {"https://ads.example.org/landing?utm_source=x&utm_medium=y",
                          "javascript:alert(1)?utm_source=a&utm_medium=b&utm_campaign=c",
                          "https://ads.example.org/a b?utm_source=a&utm_medium=b&utm_campaign=c"}) {
    SCOPED_TRACE(bad);
    // The link is read when the manager starts, so each bad value needs a new engine run and a new
    // manager.
    engine::Engine::Reset();
    config["ads"]["advertiserLink"] = bad;
    ads = Start(config);
    EXPECT_TRUE(log.Contains("the in-game banner opens nothing"));
    ads->OpenAdUrl();
    EXPECT_FALSE(log.Contains("Open URL"));
    // Looks at the platform itself as well as the log, since a link could be opened without being
    // logged.
    EXPECT_TRUE(engine::Platform::recordingWeb()->opened.empty());
    log.Clear();
  }
}

}  // namespace
}  // namespace ads_test
