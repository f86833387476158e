// The ad manager with the local rewarded-video network: latency, fill, the full-screen
// countdown, rewards only at the end, the no-ad toast by language and store, the banner, and
// the services config with its environment overrides.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/localization/FarsiText.h"
#include "game/localization/GameMultiLang.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/SSTools.h"
#include "game/services/ServicesConfig.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingHub.h"

namespace {

using game::AdManager;
using game::GameMultiLang;
using game::LocalRewardedVideo;
using game::ServicesConfig;

class AdManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", "/nonexistent/ironpost-tests", 1);
    for (const char* n : {"IRONPOST_ADS_FILL", "IRONPOST_ADS_LATENCY", "IRONPOST_ADS_DURATION"})
      unsetenv(n);
    EngineTest::SetUp();
    game::RegisterGameTypes();
    game::AnalyticsLog::Clear();
    engine::InputInjector::SetScreenSize({1920, 1080});
    game::SaveLoadSystem::CreateInstance();
  }
  void TearDown() override {
    EngineTest::TearDown();
    unsetenv("XDG_CONFIG_HOME");
  }
  // The services as a build places them: language (with its store), then ads.
  AdManager* Start(GameMultiLang::AppStores store = GameMultiLang::AppStores::playstore,
                   ServicesConfig::Rewarded net = {true, 0.5f, 2}) {
    auto* lang = engine::Object::Create("GameMultiLang")->AddComponent<GameMultiLang>();
    lang->currentAppStore = store;
    lang->LoadLanguage();
    engine::Object* o = engine::Object::Create("AdManager");
    banner = engine::Object::Create("Banner", &o->transform);
    auto* ads = o->AddComponent<AdManager>();
    ads->customeBannerAd = banner;
    ads->rewardedVideo.Configure(net);
    RunFrames(1);  // Start: the first load
    return ads;
  }
  int Events(const std::string& name) {
    int n = 0;
    for (auto& e : game::AnalyticsLog::Events()) n += e.name == name;
    return n;
  }
  engine::Object* Toast() { return engine::Object::Find("Message"); }
  std::string ToastText() {
    auto* t = Toast() ? Toast()->GetComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? t->text : "";
  }
  engine::Ref<engine::Object> banner;
};

TEST_F(AdManagerTest, AVideoLoadsAfterItsLatencyAndPaysOnlyAtTheEndOfItsCountdown) {
  AdManager* ads = Start();
  EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
  EXPECT_EQ(ads->rewardedVideo.state(), LocalRewardedVideo::State::Loading);
  RunSeconds(0.45f);
  EXPECT_FALSE(ads->rewardedVideo.CanShowAd());
  RunSeconds(0.1f);
  ASSERT_TRUE(ads->rewardedVideo.CanShowAd());
  EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : local-video-1"));

  // Coins, with no win screen in this scene: they go to the record directly.
  ads->LoadRewardedAd(25, false);
  engine::Object* overlay = ads->rewardedVideo.overlay();
  ASSERT_TRUE(overlay);
  auto* countdown = overlay->GetComponentInChildren<engine::ui::Text>();
  EXPECT_EQ(countdown->text, "2");
  RunSeconds(1.2f);
  EXPECT_EQ(countdown->text, "1");
  EXPECT_EQ(game::SaveLoadSystem::Instance()->Data->GetCoin(), 50);
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 0);
  RunSeconds(0.9f);
  EXPECT_FALSE(ads->rewardedVideo.overlay());
  EXPECT_EQ(game::SaveLoadSystem::Instance()->Data->GetCoin(), 75);
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 1);
  // Refilled for the next request.
  EXPECT_EQ(ads->rewardedVideo.state(), LocalRewardedVideo::State::Loading);
}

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

class RewardTest : public AdManagerTest, public testing::WithParamInterface<RewardCase> {};

// The reward reaches whichever mode runs through its hub; the ad service knows no mode.
TEST_P(RewardTest, AWatchedVideoRevivesOrPaysThroughTheRunningMode) {
  const RewardCase& c = GetParam();
  AdManager* ads = Start(GameMultiLang::AppStores::playstore, {true, 0, 1});
  testing_support::RecordingHub* hub = nullptr;
  if (c.modeRunning) {
    hub = testing_support::RecordingHub::Make();
    hub->paysCoins = c.modePaysCoins;
  }
  int coins = game::SaveLoadSystem::Instance()->Data->GetCoin();
  ads->LoadRewardedAd(25, c.revive);
  RunSeconds(1.1f);
  EXPECT_FALSE(ads->rewardedVideo.overlay());
  EXPECT_EQ(game::SaveLoadSystem::Instance()->Data->GetCoin(), coins + c.recordGain);
  if (hub) {
    EXPECT_EQ(hub->revives, c.revives);
    EXPECT_EQ(hub->coins.size(), c.modeCoins ? 1u : 0u);
    if (c.modeCoins) {
      EXPECT_EQ(hub->coins[0], c.modeCoins);
    }
  } else {
    EXPECT_TRUE(log.Contains("a revive was earned with no mode running"));
  }
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RewardTest,
    testing::Values(RewardCase{"Revive", true, false, true, 1, 0, 0},
                    RewardCase{"CoinsOnTheModesScreen", true, true, false, 0, 25, 0},
                    RewardCase{"CoinsWithoutAScreen", true, false, false, 0, 0, 25},
                    RewardCase{"ReviveWithNoModeRunning", false, false, true, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, TheVideoPlaysOnWhileTheGameIsPaused) {
  AdManager* ads = Start(GameMultiLang::AppStores::playstore, {true, 0, 1});
  engine::Time::timeScale = 0;
  ads->LoadRewardedAd(0, false);
  ASSERT_TRUE(ads->rewardedVideo.overlay());
  RunSeconds(1.1f);
  EXPECT_FALSE(ads->rewardedVideo.overlay());
  // A request of 0 coins still counts as a rewarded video.
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 1);
}

TEST_F(AdManagerTest, ClosingTheVideoEarlyGrantsNothing) {
  AdManager* ads = Start(GameMultiLang::AppStores::playstore, {true, 0, 3});
  ads->LoadRewardedAd(10, false);
  RunSeconds(1);
  engine::Object* close = ads->rewardedVideo.closeButton();
  ASSERT_TRUE(close);
  engine::Vec2 p = close->GetComponent<engine::ui::RectTransform>()->screenRect().center();
  engine::InputInjector::PointerDown(p);
  RunFrames(1);
  engine::InputInjector::PointerUp(p);
  RunFrames(2);
  EXPECT_FALSE(ads->rewardedVideo.overlay());
  RunSeconds(3);
  EXPECT_EQ(game::SaveLoadSystem::Instance()->Data->GetCoin(), 50);
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), 0);
}

struct NoAdCase {
  const char* name;
  GameMultiLang::AppStores store;
  const char* language;
  bool toast;
  std::string text;
  friend void PrintTo(const NoAdCase& c, std::ostream* os) { *os << c.name; }
};

class NoAdTest : public AdManagerTest, public testing::WithParamInterface<NoAdCase> {};

TEST_P(NoAdTest, WithoutFillTheNetworkIsAskedAgainAndThePlayerTold) {
  const NoAdCase& c = GetParam();
  engine::Settings::SetString("_language", c.language);
  AdManager* ads = Start(c.store, {false, 0, 1});
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load an ad with error : No fill"));
  int loads = ads->rewardedVideo.loadsRequested();
  ads->LoadRewardedAd(10, false);
  EXPECT_FALSE(ads->rewardedVideo.overlay());
  EXPECT_EQ(game::SaveLoadSystem::Instance()->Data->GetCoin(), 50);
  if (!c.toast) {
    EXPECT_FALSE(Toast());
    EXPECT_EQ(ads->rewardedVideo.loadsRequested(), loads);
    return;
  }
  EXPECT_EQ(ads->rewardedVideo.loadsRequested(), loads + 1);
  ASSERT_TRUE(Toast());
  EXPECT_EQ(ToastText(), c.text);
  // At the bottom, 100 units up, centred; gone after three seconds.
  auto* panel = engine::ui::RectTransform::Of(Toast()->transform.GetChild(0)->gameObject());
  EXPECT_EQ(panel->anchorMin, engine::Vec2(0.5f, 0));
  EXPECT_NEAR(panel->anchoredPosition.y, 100, 1e-4f);
  RunSeconds(2.9f);
  EXPECT_TRUE(Toast());
  RunSeconds(0.2f);
  EXPECT_FALSE(Toast());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, NoAdTest,
    testing::Values(NoAdCase{"PlayStoreEnglish", GameMultiLang::AppStores::playstore, "En", true,
                             "Ads not available"},
                    NoAdCase{"MyketFarsi", GameMultiLang::AppStores::myket, "", true,
                             game::ShapeFarsi(AdManager::kNoAdFarsi)},
                    NoAdCase{"BazarSilent", GameMultiLang::AppStores::bazar, "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, BannerTogglesOnEveryStoreAndGoogleBuildsStartWithItHidden) {
  for (auto store : {GameMultiLang::AppStores::playstore, GameMultiLang::AppStores::myket}) {
    engine::Engine::Reset();
    AdManager* ads = Start(store);
    EXPECT_EQ(banner->activeSelf(), store != GameMultiLang::AppStores::playstore);
    ads->ShowBanner();
    EXPECT_TRUE(banner->activeSelf());
    ads->HideBanner();
    EXPECT_FALSE(banner->activeSelf());
  }
}

TEST_F(AdManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneChanges) {
  AdManager* first = Start();
  engine::Ref<engine::Object> second = engine::Object::Create("Second");
  second->AddComponent<AdManager>();
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(AdManager::instance.get(), first);
  EXPECT_EQ(first->gameObject()->scene(), engine::Engine::PersistentScene());
}

TEST_F(AdManagerTest, ConfigReadsTheFileAndTheEnvironmentOverridesIt) {
  ServicesConfig c;
  std::string error;
  ASSERT_TRUE(ServicesConfig::FromText(
      R"({"ads": {"rewarded": {"fill": false, "latency": 2.5}, "advertiserLink": "https://x.org/?utm_source=a"}})",
      c, error))
      << error;
  EXPECT_FALSE(c.rewarded.fill);
  EXPECT_FLOAT_EQ(c.rewarded.latency, 2.5f);
  EXPECT_FLOAT_EQ(c.rewarded.duration, 5);
  EXPECT_EQ(c.advertiserLink, "https://x.org/?utm_source=a");

  setenv("IRONPOST_ADS_FILL", "1", 1);
  setenv("IRONPOST_ADS_DURATION", "0.5", 1);
  setenv("IRONPOST_ADS_LATENCY", "soon", 1);
  c.ApplyEnvironment();
  EXPECT_TRUE(c.rewarded.fill);
  EXPECT_FLOAT_EQ(c.rewarded.duration, 0.5f);
  EXPECT_FLOAT_EQ(c.rewarded.latency, 2.5f);
  EXPECT_TRUE(log.Contains("IRONPOST_ADS_LATENCY"));
  for (const char* n : {"IRONPOST_ADS_FILL", "IRONPOST_ADS_LATENCY", "IRONPOST_ADS_DURATION"})
    unsetenv(n);
}

TEST_F(AdManagerTest, MalformedConfigsAreRefusedWithAReason) {
  for (const char* bad : {"[1]", "{\"ads\": 3}", "{\"ads\": {\"rewarded\": {\"fill\": 1}}}",
                          "{\"ads\": {\"rewarded\": {\"latency\": -1}}}", "not json"}) {
    ServicesConfig c;
    std::string error;
    EXPECT_FALSE(ServicesConfig::FromText(bad, c, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_TRUE(c.rewarded.fill) << bad;  // untouched
  }
}

TEST_F(AdManagerTest, TheConfigFileIsTakenFromTheConfigDirectory) {
  auto dir = std::filesystem::temp_directory_path() / ("ironpost-cfg-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "ironpost");
  {
    std::ofstream(dir / "ironpost" / "services.json")
        << R"({"ads": {"rewarded": {"fill": false}}})";
  }
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  EXPECT_EQ(ServicesConfig::FilePath(), (dir / "ironpost" / "services.json").string());
  EXPECT_FALSE(ServicesConfig::Load().rewarded.fill);
  { std::ofstream(dir / "ironpost" / "services.json") << "{broken"; }
  EXPECT_TRUE(ServicesConfig::Load().rewarded.fill);
  EXPECT_TRUE(log.Contains("is malformed"));
  std::filesystem::remove_all(dir);
}

}  // namespace
