// Headless screenshots of the ads, taken by the game itself: a rewarded video playing over the
// win screen, the no-ad toast of a Farsi Myket build, and network A's banner at the bottom of a
// Google Play build's screen under the menu. The run's report says what is on screen; the picture
// must show it where it belongs, and neither the log nor the report may hold an identifier.
// ADS_SHOTS_DIR keeps the pictures for a person to look at (tests/app/ads_screenshots.sh).
#include "game/localization/FarsiText.h"
#include "game/services/AdManager.h"
#include "tests/support/GameShot.h"
#include "tests/support/ServicesConfigDir.h"

namespace {

using nlohmann::json;
using testing_support::Coverage;
using testing_support::GameShot;
using testing_support::GameShotRun;
using testing_support::ServicesConfigDir;
using testing_support::White;

bool VideoDark(const uint8_t* p) { return p[0] < 45 && p[1] < 50 && p[2] < 60; }
bool Light(const uint8_t* p) { return p[0] > 215 && p[1] > 220 && p[2] > 225; }
bool Stripe(const uint8_t* p) { return p[2] > 200 && p[0] < 80 && p[1] > 90 && p[1] < 150; }
bool Toast(const uint8_t* p) { return p[0] < 40 && p[1] < 45 && p[2] < 60; }

json Fixture(const std::string& type, const json& fields) {
  return {{"type", type}, {"fields", fields}};
}

class AdsScreenshots : public testing_support::GameShotTest {
 protected:
  GameShot Take(const std::string& name, GameShotRun run) {
    run.keepDirVariable = "ADS_SHOTS_DIR";
    GameShot s = testing_support::TakeGameShot(dir_, name, run);
    EXPECT_EQ(s.exitCode, 0) << s.command;
    EXPECT_TRUE(s.report.is_object()) << "no report from " << name;
    return s;
  }
  void ExpectNoSecrets(const GameShot& s) {
    for (const std::string& id :
         {testing_support::kUnitRewarded, testing_support::kUnitBanner, testing_support::kAppKeyB,
          testing_support::kZoneB, testing_support::kAppIdC, testing_support::kPlacementC,
          testing_support::kPushAppId, std::string("1234567890123456"),
          std::string("utm_campaign")}) {
      EXPECT_EQ(s.log.find(id), std::string::npos) << id << " in the log";
      EXPECT_EQ(s.report.dump().find(id), std::string::npos) << id << " in the report";
    }
  }
};

TEST_F(AdsScreenshots, ARewardedVideoPlaysOverTheWinScreen) {
  GameShotRun run;
  run.services = ServicesConfigDir::AllNetworks("playstore", 0.2f, 5);
  // Won a second after play; the double-reward video asked for at 7 s, photographed at 8.3 s.
  run.fixture = Fixture("HudScreenFixture", {{"screen", "win"}});
  run.moreFixtures = {Fixture("AdScreenFixture", {{"action", "rewarded"}, {"delay", 7}})};
  run.frames = 500;
  run.language = "En";
  GameShot s = Take("video-over-win", run);
  ASSERT_TRUE(s.report.is_object());
  const json& ads = s.report["services"];
  EXPECT_EQ(ads["store"], "playstore");
  EXPECT_EQ(ads["video"], "A");
  EXPECT_EQ(ads["videoCountdown"], "4");
  EXPECT_TRUE(s.report["hud"]["panels"]["win"]);
  EXPECT_TRUE(s.report["hud"]["panels"]["rewardedVideo"]);
  // The video covers the screen; its countdown ring and digits sit in the middle.
  float all[4] = {0, 0, 1280, 720};
  EXPECT_GE(Coverage(s.image, all, VideoDark), 0.8f);
  float middle[4] = {560, 320, 160, 160};
  EXPECT_GE(Coverage(s.image, middle, White), 0.05f);
  ExpectNoSecrets(s);
}

TEST_F(AdsScreenshots, TheNoAdToastOfAFarsiBuild) {
  GameShotRun run;
  json config = ServicesConfigDir::AllNetworks("myket", 0.2f, 5);
  config["ads"]["rewarded"]["fill"] = false;
  run.services = config;
  run.fixture = Fixture("AdScreenFixture", {{"action", "rewarded"}, {"delay", 2}});
  run.frames = 180;  // a second into the toast's three
  GameShot s = Take("no-ad-toast-fa", run);
  ASSERT_TRUE(s.report.is_object());
  const json& ads = s.report["services"];
  EXPECT_EQ(ads["store"], "myket");
  EXPECT_EQ(ads["video"], "");
  EXPECT_EQ(ads["toast"], game::ShapeFarsi(game::AdManager::kNoAdFarsi));
  EXPECT_EQ(s.report["hud"]["language"], "Fa");
  EXPECT_NE(s.log.find("Error no ad available for the zone"), std::string::npos);
  // The toast's dark panel at the bottom centre (900 x 120 units, 100 up), its text white on it.
  float panel[4] = {640 - 280, 100 * 720 / 1080.f - 5, 560, 60};
  EXPECT_GE(Coverage(s.image, panel, Toast), 0.3f);
  EXPECT_GE(Coverage(s.image, panel, White), 0.02f);
  ExpectNoSecrets(s);
}

TEST_F(AdsScreenshots, GooglePlaysBannerUnderTheMainMenu) {
  GameShotRun run;
  run.services = ServicesConfigDir::AllNetworks("playstore", 0.2f, 5, true);
  // The main menu as shipped: it shows the in-game banner itself when it starts.
  run.scene = "MainMenu";
  run.frames = 180;
  run.language = "En";
  GameShot s = Take("banner-playstore", run);
  ASSERT_TRUE(s.report.is_object());
  const json& ads = s.report["services"];
  EXPECT_TRUE(ads["networkBanner"]);
  EXPECT_TRUE(ads["inGameBanner"]);
  // Network A's banner: 320 x 50 at the bottom centre (768 x 120 units: 512 x 80 pixels).
  float banner[4] = {640 - 240, 4, 480, 70};
  EXPECT_GE(Coverage(s.image, banner, Light), 0.4f);
  float stripe[4] = {640 - 256, 10, 10, 60};
  EXPECT_GE(Coverage(s.image, stripe, Stripe), 0.5f);
  ExpectNoSecrets(s);
}

}  // namespace

namespace {

// --store beats the services config: the whole run is the Cafebazaar build.
TEST_F(AdsScreenshots, TheCommandLinesStoreBeatsTheConfigs) {
  GameShotRun run;
  run.services = ServicesConfigDir::AllNetworks("playstore", 0.2f, 5, true);
  run.scene = "MainMenu";
  run.frames = 60;
  run.args = {"--store", "bazar"};
  GameShot s = Take("store-bazar", run);
  ASSERT_TRUE(s.report.is_object());
  const json& ads = s.report["services"];
  EXPECT_EQ(ads["store"], "bazar");
  EXPECT_FALSE(ads["networks"]["A"]["loads"].get<int>() > 0);
  EXPECT_GT(ads["networks"]["C"]["prepares"].get<int>(), 0);
  EXPECT_FALSE(ads["networkBanner"]);
  EXPECT_FALSE(ads["analyticsReady"]);
  EXPECT_FALSE(ads["push"]);
  EXPECT_EQ(s.log.find("POST_NOTIFICATIONS"), std::string::npos);
}

}  // namespace
