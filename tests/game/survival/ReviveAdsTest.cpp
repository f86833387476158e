// The survival revive through a rewarded video on every store build: the game-over panel's
// continue button asks the ad manager (0 coins, a revive); the video's reward reaches the
// survival controller through the mode hub. Watched: the run goes on; closed early or not
// filled: the run stays over with the offer still up, nothing counted.
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/ads/AdVideo.h"
#include "tests/game/survival/SurvivalFixture.h"

namespace survival_test {
namespace {

using game::AdManager;

enum class Outcome { watched, closedEarly, noFill };

struct ReviveCase {
  const char* store;
  const char* network;  // the one that serves it
  Outcome outcome;
};

std::string Name(const ReviveCase& c) {
  static const char* outcomes[] = {"Watched", "ClosedEarly", "NoFill"};
  return std::string(c.store) + "_" + c.network + "_" + outcomes[static_cast<int>(c.outcome)];
}

class ReviveAds : public SurvivalTest, public testing::WithParamInterface<ReviveCase> {
 protected:
  void Tap(const engine::Object* o) {
    ASSERT_TRUE(Shown(o)) << (o ? o->name : "null") << " is not on screen";
    engine::Vec2 p = o->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    engine::InputInjector::PointerDown(p);
    RunFrames(1);
    engine::InputInjector::PointerUp(p);
    RunSeconds(0.3f);
  }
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
  if (std::string(c.network) == "B") config["ads"]["networkA"]["fillRate"] = 0;
  services->Write(config);
  SeenGuide();
  LoadScene();
  StartNewGame();
  RunFrames(2);
  gm().currentHit = gm().totalHit + 0.05f;  // the hostages' last health goes
  ui().SetFillHealth();
  ASSERT_TRUE(gm().IsOver());
  ASSERT_TRUE(Shown(ui().continueButton));

  Tap(ui().continueButton.get());
  ASSERT_TRUE(AdManager::instance);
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
  EXPECT_EQ(gm().IsOver(), !revived);
  EXPECT_EQ(Shown(ui().gameOverPanel), !revived);
  EXPECT_EQ(Shown(ui().continueButton), !revived);  // still offered after a miss
  EXPECT_EQ(VideoEvents(), revived ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReviveAds,
                         testing::Values(ReviveCase{"playstore", "A", Outcome::watched},
                                         ReviveCase{"playstore", "B", Outcome::closedEarly},
                                         ReviveCase{"playstore", "A", Outcome::noFill},
                                         ReviveCase{"myket", "B", Outcome::watched},
                                         ReviveCase{"myket", "A", Outcome::noFill},
                                         ReviveCase{"bazar", "C", Outcome::watched},
                                         ReviveCase{"bazar", "C", Outcome::closedEarly},
                                         ReviveCase{"bazar", "C", Outcome::noFill}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace survival_test
