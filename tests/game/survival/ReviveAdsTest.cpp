// The survival revive through a rewarded video on every store build: the game-over panel's
// continue button asks the ad manager (0 coins, a revive); the video's reward reaches the
// survival controller through the mode hub. Watched: the run goes on; closed early or not
// filled: the run stays over with the offer still up, nothing counted.
#include "tests/game/survival/SurvivalFixture.h"
#include "tests/support/ReviveVideo.h"

namespace survival_test {
namespace {

using testing_support::ReviveCase;

class ReviveAds : public SurvivalTest, public testing::WithParamInterface<ReviveCase> {
 protected:
  std::function<void(float)> Run() {
    return [this](float t) { RunSeconds(t); };
  }
};

TEST_P(ReviveAds, TheContinueVideoRevivesOnlyWhenWatched) {
  const ReviveCase& c = GetParam();
  services->Write(testing_support::ReviveConfig(c));
  SeenGuide();
  LoadScene();
  StartNewGame();
  RunFrames(2);
  gm().currentHit = gm().totalHit + 0.05f;  // the hostages' last health goes
  ui().SetFillHealth();
  ASSERT_TRUE(gm().IsOver());
  ASSERT_TRUE(Shown(ui().continueButton));

  testing_support::TapShown(ui().continueButton.get(), Run());
  testing_support::PlayReviveVideo(
      c, [this](engine::Object* o) { testing_support::TapShown(o, Run()); }, Run());
  RunFrames(2);
  bool revived = c.revives();
  EXPECT_EQ(gm().IsOver(), !revived);
  EXPECT_EQ(Shown(ui().gameOverPanel), !revived);
  EXPECT_EQ(Shown(ui().continueButton), !revived);  // still offered after a miss
  EXPECT_EQ(testing_support::RewardEvents(), revived ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReviveAds, testing::ValuesIn(testing_support::ReviveCases()),
                         [](const auto& info) {
                           return testing_support::ReviveCaseName(info.param);
                         });

}  // namespace
}  // namespace survival_test
