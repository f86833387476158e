// The three local networks on their own, as their client libraries would be used: A's loaded ad
// objects, B's request and response id, C's prepared placements and listener; their latency,
// draws, failures and one-show rules.
#include "tests/game/services/AdsFixture.h"

namespace ads_test {
namespace {

using game::AdSimulation;
using game::ads::AdError;
using game::ads::AdRequest;
using game::ads::AdVideo;
using game::ads::RewardedAd;
using testing_support::kAppIdC;
using testing_support::kAppKeyB;
using testing_support::kPlacementC;
using testing_support::kUnitRewarded;
using testing_support::kZoneB;

// Settings for one network with a one-second video, so the tests' 1.1 s waits outlast it. The
// error rates keep their defaults; a test that wants failures sets them on the returned value
// before calling Configure.
AdSimulation Sim(float fill = 1, float latency = 0.5f) {
  AdSimulation s;
  s.fillRate = fill;
  s.latency = latency;
  s.duration = 1;
  return s;
}

// What a load's callback delivered. The count tells "not answered yet" from "answered twice", and
// the shared pointer keeps the ad alive until the test shows it.
struct Loaded {
  std::shared_ptr<RewardedAd> ad;
  std::optional<AdError> error;
  int answers = 0;
};

// The callback writes through a reference, so the Loaded must stay in scope until the answer has
// come.
RewardedAd::LoadCallback Into(Loaded& l) {
  return [&l](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    l.ad = ad;
    l.error = error;
    ++l.answers;
  };
}

TEST_F(AdsTest, NetworkALoadsAfterItsLatencyAndAnAdShowsOnce) {
  A().Configure(Sim(1, 0.5f), true);
  Loaded l;
  RewardedAd::Load(kUnitRewarded, AdRequest{}, Into(l));
  // 0.4 s falls short of the 0.5 s latency; the further 0.2 s makes 0.6 s and passes it.
  RunSeconds(0.4f);
  EXPECT_EQ(l.answers, 0);
  RunSeconds(0.2f);
  ASSERT_EQ(l.answers, 1);
  ASSERT_TRUE(l.ad);
  EXPECT_FALSE(l.error);
  EXPECT_TRUE(l.ad->CanShowAd());
  int earned = 0, closed = 0;
  l.ad->OnAdFullScreenContentClosed = [&] { ++closed; };
  l.ad->Show([&](const game::ads::Reward&) { ++earned; });
  // The ad is spent as soon as Show is called, while its video is still playing.
  EXPECT_FALSE(l.ad->CanShowAd());
  EXPECT_EQ(AdVideo::Network(), "A");
  RunSeconds(1.1f);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);
  // Shown once: a second show fails and plays nothing.
  std::string failed;
  l.ad->OnAdFullScreenContentFailed = [&](const AdError& e) { failed = e.code; };
  // Were this second show to pay, earned would reach 2; the check below holds it at 1.
  l.ad->Show([&](const game::ads::Reward&) { ++earned; });
  RunFrames(1);
  EXPECT_EQ(failed, "AD_NOT_READY");
  EXPECT_FALSE(AdVideo::Playing());
  EXPECT_EQ(earned, 1);
}

// One load and its expected answer. A load that gets as far as the draws answers after the 0.5 s
// latency, hence 0.55 s; a refused request answers without that wait, hence 0.05 s.
struct LoadCase {
  const char* name;
  bool enabled;
  std::string unit;
  float fill;
  float loadError;
  const char* code;  // "" for an ad
  float answersAfter;
};

class NetworkALoads : public AdsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(NetworkALoads, EachLoadAnswersOnceWithAnAdOrItsError) {
  const LoadCase& c = GetParam();
  AdSimulation s = Sim(c.fill, 0.5f);
  // The error rate is separate from the fill rate: the NetworkError row has both at 1 and still
  // expects the error, so a failed load wins over a certain fill.
  s.loadErrorRate = c.loadError;
  A().Configure(s, c.enabled);
  Loaded l;
  RewardedAd::Load(c.unit, AdRequest{}, Into(l));
  RunSeconds(c.answersAfter);
  ASSERT_EQ(l.answers, 1);
  if (std::string(c.code).empty()) {
    EXPECT_TRUE(l.ad);
  } else {
    EXPECT_FALSE(l.ad);
    ASSERT_TRUE(l.error);
    EXPECT_EQ(l.error->code, c.code);
    // Errors name no identifier.
    EXPECT_EQ(l.error->ToString().find("1234567890"), std::string::npos);
  }
  // Runs well past the latency again to catch a late second answer. A request refused at 0.05 s
  // would show here if it were also answered at 0.5 s.
  RunSeconds(1);
  EXPECT_EQ(l.answers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NetworkALoads,
    testing::Values(LoadCase{"Filled", true, kUnitRewarded, 1, 0, "", 0.55f},
                    LoadCase{"NoFill", true, kUnitRewarded, 0, 0, "NO_FILL", 0.55f},
                    LoadCase{"NetworkError", true, kUnitRewarded, 1, 1, "NETWORK_ERROR", 0.55f},
                    LoadCase{"UnknownUnit", true, "na-app-pub-1/2", 1, 0, "INVALID_REQUEST", 0.05f},
                    LoadCase{"Off", false, kUnitRewarded, 1, 0, "INVALID_REQUEST", 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, FillRatesAreDrawnFromTheNetworksOwnSeed) {
  // Configures the network afresh for each run, so equal results for seed 7 show that Configure
  // restarts the sequence of draws and does not continue the previous one.
  auto run = [this](unsigned seed) {
    AdSimulation s = Sim(0.3f, 0);
    s.seed = seed;
    A().Configure(s, true);
    std::vector<bool> filled;
    for (int i = 0; i < 300; ++i) {
      // A fresh Loaded for each pass is enough because the latency is 0: the single frame brings
      // the answer before the object goes out of scope.
      Loaded l;
      RewardedAd::Load(kUnitRewarded, AdRequest{}, Into(l));
      RunFrames(1);
      filled.push_back(bool(l.ad));
    }
    return filled;
  };
  std::vector<bool> a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  int n = static_cast<int>(std::count(a.begin(), a.end(), true));
  // 300 loads at a fill rate of 0.3 give 90 ads on average; the bounds allow 30 either way. The
  // seed is fixed, so the count is the same at each run.
  EXPECT_GT(n, 60);
  EXPECT_LT(n, 120);
}

TEST_F(AdsTest, NetworkAsShowCanFailBeforeTheVideoStarts) {
  AdSimulation s = Sim(1, 0);
  // Only the show is made to fail. The load still fills, so the error has to come from Show and
  // not from a missing ad.
  s.showErrorRate = 1;
  A().Configure(s, true);
  Loaded l;
  RewardedAd::Load(kUnitRewarded, AdRequest{}, Into(l));
  RunFrames(1);
  ASSERT_TRUE(l.ad);
  std::string failed;
  l.ad->OnAdFullScreenContentFailed = [&](const AdError& e) { failed = e.code; };
  int earned = 0;
  l.ad->Show([&](const game::ads::Reward&) { ++earned; });
  RunFrames(1);
  EXPECT_EQ(failed, "INTERNAL_ERROR");
  EXPECT_FALSE(AdVideo::Playing());
  EXPECT_EQ(earned, 0);
}

// Writes each event down as text in order of arrival, so one comparison checks which callbacks
// ran, their order and the zone they named.
struct BListener {
  std::vector<std::string> heard;
  // The callbacks are positional: opened, rewarded, closed, then error, which receives a message
  // in place of a zone. They capture this, so the listener must outlive the show.
  game::ads::NetworkB::ShowListener Show() {
    return {[this](const std::string& z) { heard.push_back("opened " + z); },
            [this](const std::string& z) { heard.push_back("rewarded " + z); },
            [this](const std::string& z) { heard.push_back("closed " + z); },
            [this](const std::string& m) { heard.push_back("error " + m); }};
  }
};

TEST_F(AdsTest, NetworkBAnswersARequestWithAResponseIdGoodForOneShow) {
  B().Configure(Sim(1, 0.3f), true);
  std::string error;
  // Configured and enabled is not enough: before Initialize a request is answered with an error.
  B().RequestAd(kZoneB, {[](const std::string&) {}, [&](const std::string& m) { error = m; }});
  RunFrames(1);
  EXPECT_EQ(error, "the network is not initialized");

  std::string name;
  B().Initialize(kAppKeyB, {[&](const std::string& n) { name = n; }, nullptr});
  RunSeconds(0.35f);
  EXPECT_EQ(name, "LocalNetworkB");
  std::string response;
  B().RequestAd(kZoneB, {[&](const std::string& id) { response = id; }, nullptr});
  RunSeconds(0.35f);
  ASSERT_FALSE(response.empty());
  EXPECT_EQ(B().readyAds(), 1);

  BListener l;
  B().ShowAd(response, l.Show());
  RunSeconds(1.1f);
  EXPECT_EQ(l.heard, (std::vector<std::string>{"opened " + kZoneB, "rewarded " + kZoneB,
                                               "closed " + kZoneB}));
  // Emptied so that the second show's list holds the error alone; the response id was used up by
  // the first show.
  l.heard.clear();
  B().ShowAd(response, l.Show());
  RunFrames(1);
  EXPECT_EQ(l.heard, std::vector<std::string>{"error no ad for this response id"});
}

TEST_F(AdsTest, NetworkBClosedEarlyIsNotRewarded) {
  B().Configure(Sim(1, 0), true);
  B().Initialize(kAppKeyB, {});
  RunFrames(1);
  std::string response;
  B().RequestAd(kZoneB, {[&](const std::string& id) { response = id; }, nullptr});
  RunFrames(1);
  BListener l;
  B().ShowAd(response, l.Show());
  // 0.3 s into a one-second video. TapClose runs the frames for its press and release itself, so
  // the closing has been heard when it returns.
  RunSeconds(0.3f);
  TapClose();
  EXPECT_EQ(l.heard, (std::vector<std::string>{"opened " + kZoneB, "closed " + kZoneB}));
}

// Records the calls without their placement ids. There is no separate reward event here as with B:
// the reward arrives as a flag of the closing call.
class CListener : public game::ads::NetworkC::RewardedListener {
 public:
  std::vector<std::string> heard;
  void OnError(const std::string&, const std::string& m) override { heard.push_back("error " + m); }
  void OnRewardedAdLoaded(const std::string&) override { heard.push_back("loaded"); }
  void OnRewardedAdClosed(const std::string&, bool rewarded) override {
    heard.push_back(rewarded ? "closed rewarded" : "closed");
  }
};

TEST_F(AdsTest, NetworkCReportsItsPlacementThroughTheListener) {
  C().Configure(Sim(1, 0.3f), true);
  C().Initialize(kAppIdC);
  auto listener = std::make_shared<CListener>();
  C().SetRewardedListener(kPlacementC, listener);
  C().PrepareRewarded(kPlacementC);
  C().PrepareRewarded(kPlacementC);  // one preparation at a time
  EXPECT_TRUE(C().IsPreparing(kPlacementC));
  RunSeconds(0.35f);
  // Exactly one "loaded" after two calls to PrepareRewarded shows that the second was ignored
  // while the first was under way.
  EXPECT_EQ(listener->heard, std::vector<std::string>{"loaded"});
  ASSERT_TRUE(C().IsRewardedLoaded(kPlacementC));
  C().ShowRewarded(kPlacementC);
  // Showing takes the prepared ad at once, which is why the second ShowRewarded below ends in an
  // error.
  EXPECT_FALSE(C().IsRewardedLoaded(kPlacementC));
  RunSeconds(1.1f);
  EXPECT_EQ(listener->heard.back(), "closed rewarded");
  C().ShowRewarded(kPlacementC);
  RunFrames(1);
  EXPECT_EQ(listener->heard.back(), "error no prepared ad to show");
}

TEST_F(AdsTest, NetworkCsListenerThatIsGoneHearsNothing) {
  C().Configure(Sim(1, 0.2f), true);
  C().Initialize(kAppIdC);
  auto listener = std::make_shared<CListener>();
  C().SetRewardedListener(kPlacementC, listener);
  C().PrepareRewarded(kPlacementC);
  // Drops the test's only reference while the preparation still waits out its 0.2 s latency.
  listener.reset();
  RunSeconds(0.3f);  // answers into the void, without harm
  EXPECT_TRUE(C().IsRewardedLoaded(kPlacementC));
  // An app id not of its form leaves the client unstarted: nothing is prepared.
  C().Reset();
  // The simulation is configured again after the reset, this time without latency, so one frame is
  // enough for the error.
  C().Configure(Sim(1, 0), true);
  C().Initialize("not-an-app-id");
  auto l2 = std::make_shared<CListener>();
  C().SetRewardedListener(kPlacementC, l2);
  C().PrepareRewarded(kPlacementC);
  RunFrames(1);
  EXPECT_EQ(l2->heard, std::vector<std::string>{"error the network is not initialized"});
}

TEST_F(AdsTest, BsShowErrorClearsTheResponseIdAndAsksForAnother) {
  nlohmann::json config = ServicesConfigDir::AllNetworks("myket", 0, 1);
  // With A empty the manager has to turn to B, whose load fills but whose show is certain to fail.
  config["ads"]["networkA"]["fillRate"] = 0;
  config["ads"]["networkB"]["showErrorRate"] = 1;
  AdManager* ads = Start(config);
  RunFrames(2);
  ASSERT_FALSE(ads->networkBRewardResponseId.empty());
  // Counted after the start-up request, so that the failed show must account for exactly one more.
  int requests = B().requests();
  ads->LoadRewardedAd(10, false);
  RunFrames(2);
  EXPECT_FALSE(AdVideo::Playing());
  EXPECT_TRUE(log.Contains("onError the video could not start"));
  EXPECT_EQ(B().requests(), requests + 1);
  EXPECT_EQ(Coins(), 50);
}

}  // namespace
}  // namespace ads_test
