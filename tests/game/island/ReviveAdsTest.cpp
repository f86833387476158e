// The island revive through a rewarded video on every store build: the lose screen's revive
// button asks the ad manager (0 coins, a revive); the video's reward reaches the island
// controller through the mode hub. Watched: the player is healed and the run goes on; closed
// early or not filled: the run stays over with the offer still up, nothing counted.
#include <memory>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tests/game/island/IslandFixture.h"
#include "tests/support/ReviveVideo.h"
#include "tests/support/ServicesConfigDir.h"

namespace island_test {
namespace {

using testing_support::ReviveCase;

class ReviveAds : public IslandTest, public testing::WithParamInterface<ReviveCase> {
 protected:
  // The services config goes down before the scene (and its ad manager) loads.
  void SetUp() override {
    services = std::make_unique<testing_support::ServicesConfigDir>();
    services->Write(testing_support::ReviveConfig(GetParam()));
    IslandTest::SetUp();
    engine::InputInjector::SetScreenSize({1920, 1080});
  }
  void TearDown() override {
    IslandTest::TearDown();
    services.reset();
  }
  std::function<void(float)> Run() {
    return [this](float s) { RunSeconds(s); };
  }
  std::unique_ptr<testing_support::ServicesConfigDir> services;
};

TEST_P(ReviveAds, TheReviveVideoRevivesOnlyWhenWatched) {
  const ReviveCase& c = GetParam();
  RunSeconds(0.5f);                     // the networks' first answers are in
  gm().PlayerDamage(gm().playerMaxHp);  // health to 0: the next hit ends the run
  gm().PlayerDamage(1);
  RunFrames(1);
  ASSERT_TRUE(gm().isGameOver());
  engine::Object* button = engine::Object::Find("ReviveButton");
  ASSERT_TRUE(button);

  testing_support::TapShown(button, Run());
  testing_support::PlayReviveVideo(
      c, [this](engine::Object* o) { testing_support::TapShown(o, Run()); }, Run());
  RunFrames(2);
  bool revived = c.revives();
  EXPECT_EQ(gm().isGameOver(), !revived);
  EXPECT_EQ(gm().isReviving, revived);
  EXPECT_EQ(ui().loosePanel->activeInHierarchy(), !revived);
  EXPECT_EQ(button->activeInHierarchy(), !revived);  // still offered after a miss
  EXPECT_EQ(engine::Time::timeScale, revived ? 1.0f : 0.0f);
  if (revived) {
    EXPECT_FLOAT_EQ(gm().playerHp, gm().playerMaxHp);
  }
  EXPECT_EQ(testing_support::RewardEvents(), revived ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReviveAds, testing::ValuesIn(testing_support::ReviveCases()),
                         [](const auto& info) {
                           return testing_support::ReviveCaseName(info.param);
                         });

}  // namespace
}  // namespace island_test
