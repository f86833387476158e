// The campaign's revive through a rewarded video on every store build: the lose screen's
// continue button asks the ad manager (0 coins, a revive), the video's reward reaches the level
// controller through the mode hub. Watched: the player fights on; closed early or not filled:
// still dead, the offer stays, nothing counted.
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/ads/AdVideo.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using game::AdManager;
using State = game::GameManager::GAME_STATE;

enum class Outcome { watched, closedEarly, noFill };

struct ReviveCase {
  const char* store;
  const char* network;  // the one that serves it
  Outcome outcome;
  friend void PrintTo(const ReviveCase& c, std::ostream* os);
};

std::string Name(const ReviveCase& c) {
  static const char* outcomes[] = {"Watched", "ClosedEarly", "NoFill"};
  return std::string(c.store) + "_" + c.network + "_" + outcomes[static_cast<int>(c.outcome)];
}

void PrintTo(const ReviveCase& c, std::ostream* os) { *os << Name(c); }

class ReviveAds : public HudTest, public testing::WithParamInterface<ReviveCase> {
 protected:
  int VideoEvents() {
    int n = 0;
    for (auto& e : game::AnalyticsLog::Events()) n += e.name == "show-reward-ad-for-diamond";
    return n;
  }
};

TEST_P(ReviveAds, TheContinueVideoRevivesOnlyWhenWatched) {
  const ReviveCase& c = GetParam();
  auto config = testing_support::ServicesConfigDir::AllNetworks(c.store);
  if (c.outcome == Outcome::noFill) config["ads"]["rewarded"]["fill"] = false;
  // B serves the Google Play build here: A has nothing.
  if (std::string(c.network) == "B") config["ads"]["networkA"]["fillRate"] = 0;
  services->Write(config);
  LoadLevel(1);
  PlayToSupply();
  menu().ShowSupply(false);
  gm().GameOver();
  ASSERT_TRUE(RunUntil([this] { return Shown(lose().gameObject()); }, 2.5f));

  Tap(lose().countinueButton.get());
  EXPECT_TRUE(AdManager::instance->isRevive);
  if (c.outcome == Outcome::noFill) {
    EXPECT_FALSE(AdManager::VideoShowing());
    EXPECT_EQ(bool(engine::Object::Find("Message")), std::string(c.store) != "bazar");
  } else {
    ASSERT_TRUE(AdManager::VideoShowing());
    EXPECT_EQ(game::ads::AdVideo::Network(), c.network);
    if (c.outcome == Outcome::closedEarly) {
      RunSeconds(0.3f);
      Tap(AdManager::VideoCloseButton());
    } else {
      RunSeconds(1.1f);
    }
    EXPECT_FALSE(AdManager::VideoShowing());
  }
  RunFrames(2);
  bool revived = c.outcome == Outcome::watched;
  EXPECT_EQ(gm().isReviving, revived);
  EXPECT_EQ(gm().currentGameState, revived ? State::SHOOTING : State::DEAD);
  EXPECT_EQ(Shown(lose().gameObject()), !revived);
  EXPECT_EQ(Shown(lose().countinueButton), !revived);  // still offered after a miss
  EXPECT_EQ(VideoEvents(), revived ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReviveAds,
                         testing::Values(ReviveCase{"playstore", "A", Outcome::watched},
                                         ReviveCase{"playstore", "B", Outcome::closedEarly},
                                         ReviveCase{"playstore", "A", Outcome::noFill},
                                         ReviveCase{"myket", "A", Outcome::watched},
                                         ReviveCase{"myket", "B", Outcome::watched},
                                         ReviveCase{"myket", "A", Outcome::noFill},
                                         ReviveCase{"bazar", "C", Outcome::watched},
                                         ReviveCase{"bazar", "C", Outcome::closedEarly},
                                         ReviveCase{"bazar", "C", Outcome::noFill}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace hud_test
