// Which network shows, what is granted and what is logged, over every store build, both states
// of network A (its load filled or empty) and of network B (an ad ready or not), and the three
// outcomes of the player's request: the video watched, closed early, or nothing filled when the
// player asks (the networks' first answers were "no fill"; the columns then say how their
// reloads answer, and a second request is served from those).
#include <tuple>

#include "tests/game/services/AdsFixture.h"
#include "tests/support/RecordingHub.h"

namespace ads_test {
namespace {

using nlohmann::json;

enum class Outcome { watched, closedEarly, noFill };

struct Row {
  std::string store;
  bool aFilled;
  bool bReady;
  Outcome outcome;
  friend void PrintTo(const Row& r, std::ostream* os);
};

std::string Name(const Row& r) {
  const char* o = r.outcome == Outcome::watched       ? "Watched"
                  : r.outcome == Outcome::closedEarly ? "ClosedEarly"
                                                      : "NoFill";
  return r.store + (r.aFilled ? "_AFilled" : "_AEmpty") + (r.bReady ? "_BReady" : "_BNot") + "_" +
         o;
}

void PrintTo(const Row& r, std::ostream* os) { *os << Name(r); }

// The order of the store's sources: C alone on Cafebazaar; A's loaded ad, else B's ready one.
std::string Serves(const Row& r, bool firstAnswersEmpty) {
  if (r.store == "bazar") return firstAnswersEmpty ? "" : "C";
  if (firstAnswersEmpty) return "";
  return r.aFilled ? "A" : r.bReady ? "B" : "";
}

class AdTable : public AdsTest, public testing::WithParamInterface<Row> {
 protected:
  // The network whose video is on screen after a request; "" for none.
  std::string Request(int coins) {
    AdManager::instance->LoadRewardedAd(coins, false);
    RunFrames(1);
    return AdManager::VideoShowing() ? game::ads::AdVideo::Network() : "";
  }
  void Finish(Outcome outcome) {
    if (outcome == Outcome::closedEarly) {
      RunSeconds(0.5f);
      TapClose();
    } else {
      RunSeconds(1.1f);
    }
    ASSERT_FALSE(AdManager::VideoShowing());
  }
  // What the log says the network did with its video.
  void ExpectLogged(const std::string& network, bool watched) {
    if (network == "A") {
      EXPECT_TRUE(log.Contains("Rewarded ad full screen content closed."));
    } else if (network == "B") {
      EXPECT_TRUE(log.Contains("onOpenAd rewarded zone"));
      EXPECT_EQ(log.Contains("onReward rewarded zone"), watched);
      EXPECT_TRUE(log.Contains("onCloseAd rewarded zone"));
    } else if (network == "C") {
      EXPECT_EQ(log.Contains("Network C rewarded ad watched to the end"), watched);
      EXPECT_EQ(log.Contains("Network C rewarded ad closed without the reward"), !watched);
    }
  }
};

TEST_P(AdTable, TheStoresSourcesServeInOrderAndOnlyAWatchedVideoPays) {
  const Row& r = GetParam();
  bool noFill = r.outcome == Outcome::noFill;
  json config = ServicesConfigDir::AllNetworks(r.store, 0.2f, 1);
  auto& ads = config["ads"];
  ads["networkA"]["fillRate"] = noFill ? 0 : r.aFilled ? 1 : 0;
  ads["networkB"]["fillRate"] = noFill ? 0 : r.bReady ? 1 : 0;
  ads["networkC"]["fillRate"] = noFill ? 0 : 1;
  Start(config);
  auto* hub = testing_support::RecordingHub::Make();
  hub->paysCoins = true;
  RunSeconds(0.5f);  // every first answer is in

  bool bazar = r.store == "bazar";
  if (bazar) {
    // Cafebazaar builds never start A or B.
    EXPECT_EQ(A().loadsRequested(), 0);
    EXPECT_EQ(B().requests(), 0);
    EXPECT_FALSE(log.Contains("Loading the rewarded ad."));
  }
  int loads = A().loadsRequested(), requests = B().requests(), prepares = C().prepares();
  std::string shown = Request(30);
  EXPECT_EQ(shown, Serves(r, noFill));

  if (noFill) {
    // Nothing granted; the networks are asked again; the player told, except on Cafebazaar.
    EXPECT_EQ(bool(Toast()), !bazar);
    if (bazar) {
      EXPECT_EQ(C().prepares(), prepares + 1);
    } else {
      EXPECT_EQ(A().loadsRequested(), loads + 1);
      EXPECT_EQ(B().requests(), requests + 1);
    }
    EXPECT_TRUE(hub->coins.empty());
    EXPECT_EQ(Events("show-reward-ad-for-diamond"), 0);
    // The reloads answer as the columns say (C fills on Cafebazaar); the next request is
    // served from them.
    A().simulation().fillRate = r.aFilled ? 1 : 0;
    B().simulation().fillRate = r.bReady ? 1 : 0;
    C().simulation().fillRate = 1;
    RunSeconds(3.1f);  // the reloads are in and the toast has gone
    EXPECT_FALSE(Toast());
    log.Clear();
    shown = Request(30);
    EXPECT_EQ(shown, Serves(r, false));
  }

  if (shown.empty()) {
    EXPECT_EQ(bool(Toast()), !bazar);
    EXPECT_TRUE(hub->coins.empty());
    EXPECT_EQ(Events("show-reward-ad-for-diamond"), 0);
    return;
  }
  bool watched = r.outcome != Outcome::closedEarly;
  loads = A().loadsRequested(), requests = B().requests(), prepares = C().prepares();
  Finish(r.outcome == Outcome::closedEarly ? Outcome::closedEarly : Outcome::watched);
  RunFrames(1);
  EXPECT_FALSE(Toast());
  EXPECT_EQ(hub->coins, watched ? std::vector<int>{30} : std::vector<int>{});
  EXPECT_EQ(Events("show-reward-ad-for-diamond"), watched ? 1 : 0);
  ExpectLogged(shown, watched);
  // The network that showed is asked for its next ad.
  EXPECT_EQ(A().loadsRequested(), loads + (shown == "A"));
  EXPECT_EQ(B().requests(), requests + (shown == "B"));
  EXPECT_EQ(C().prepares(), prepares + (shown == "C"));
  if (shown == "B") {
    EXPECT_TRUE(AdManager::instance->networkBRewardResponseId.empty());
  }
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const char* store : {"playstore", "myket", "bazar"})
    for (bool a : {true, false})
      for (bool b : {true, false})
        for (Outcome o : {Outcome::watched, Outcome::closedEarly, Outcome::noFill})
          rows.push_back({store, a, b, o});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(StoresNetworksOutcomes, AdTable, testing::ValuesIn(Rows()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace ads_test
