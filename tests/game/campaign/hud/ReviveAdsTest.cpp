// The campaign's revive through a rewarded video on every store build: the lose screen's
// continue button asks the ad manager (0 coins, a revive), the video's reward reaches the level
// controller through the mode hub. Watched: the player fights on; closed early or not filled:
// still dead, the offer stays, nothing counted.
#include "tests/game/campaign/hud/HudFixture.h"
#include "tests/support/ReviveVideo.h"

namespace hud_test {
namespace {

using State = game::GameManager::GAME_STATE;
using testing_support::ReviveCase;

class ReviveAds : public HudTest, public testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveAds, TheContinueVideoRevivesOnlyWhenWatched) {
  const ReviveCase& c = GetParam();
  services->Write(testing_support::ReviveConfig(c));
  LoadLevel(1);
  PlayToSupply();
  menu().ShowSupply(false);
  gm().GameOver();
  ASSERT_TRUE(RunUntil([this] { return Shown(lose().gameObject()); }, 2.5f));

  Tap(lose().countinueButton.get());
  testing_support::PlayReviveVideo(
      c, [this](engine::Object* o) { Tap(o); }, [this](float s) { RunSeconds(s); });
  RunFrames(2);
  bool revived = c.revives();
  EXPECT_EQ(gm().isReviving, revived);
  EXPECT_EQ(gm().currentGameState, revived ? State::SHOOTING : State::DEAD);
  EXPECT_EQ(Shown(lose().gameObject()), !revived);
  EXPECT_EQ(Shown(lose().countinueButton), !revived);  // still offered after a miss
  EXPECT_EQ(testing_support::RewardEvents(), revived ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReviveAds, testing::ValuesIn(testing_support::ReviveCases()),
                         [](const auto& info) {
                           return testing_support::ReviveCaseName(info.param);
                         });

}  // namespace
}  // namespace hud_test
