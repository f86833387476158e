// The win screen's star count and payments, its double-or-continue choice and the reload, and
// the lose screen's one revive per level, played through the shipped scene with the local
// rewarded-video network.
#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/campaign/GameLevelData.h"
#include "game/save/DataKeeper.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/ads/NetworkA.h"
#include "game/services/ads/NetworkB.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using game::AdManager;

// Stages a win or a loss directly through the game manager and then follows the result screen to
// its payment or reload. Its helpers run in order: WinLevelOne, then WatchCount to wait out the
// star count, then a tap on one of the buttons, with WatchVideo after the double.
class ResultScreensTest : public HudTest {
 protected:
  // Wins level 1 with `stars` held and `reward` per new star, after seeding its saved stars.
  void WinLevelOne(std::vector<bool> saved, int stars, int reward, int coins = 0) {
    Record().GrowLevelData(30);
    for (int i = 0; i < 3; ++i) Record().SetLevelData(0, i, saved[static_cast<size_t>(i)]);
    Record().SetCoin(coins);
    LoadLevel(1);
    // The level data and star count belong to the loaded manager, so they are set after LoadLevel
    // and before GameWin, with no fight played.
    gm().levelData->reward = reward;
    gm().totalStarGet = stars;
    gm().GameWin();
    ASSERT_TRUE(RunUntil([this] { return Shown(win().gameObject()); }, 2.5f));
    EXPECT_TRUE(Shown(ui().maskPanel));
    EXPECT_FALSE(Shown(menu().gameObject()));
    EXPECT_FALSE(Shown(ui().aim));
  }
  // The reward texts seen until the continue button shows, in order.
  std::vector<std::string> WatchCount() {
    std::vector<std::string> seen;
    RunUntil(
        [&] {
          const std::string& t = win().rewardCoinText->text;
          // RunUntil calls this before every frame, so each change of the text is caught, and a
          // text that stays for many frames is stored once.
          if (seen.empty() || seen.back() != t) seen.push_back(t);
          return Shown(win().buttonNoAd);
        },
        6);
    return seen;
  }
  std::vector<bool> SavedStars() { return Record().GetLevelData()[0].levelStarts; }
  int VideoEvents() {
    int n = 0;
    for (auto& e : game::AnalyticsLog::Events()) n += e.name == "show-reward-ad-for-diamond";
    return n;
  }
  void WatchVideo() {
    ASSERT_TRUE(AdManager::VideoOverlay()) << "no video on screen";
    // SetUp sets the video's duration to 1, so 1.1 seconds plays it to the end with a little to
    // spare.
    RunSeconds(1.1f);
    ASSERT_FALSE(AdManager::VideoOverlay());
  }
};

// One win: the stars already saved, the number now held, the running totals the screen should show
// and the sum paid.
struct WinCase {
  const char* name;
  std::vector<bool> saved;
  int stars;
  std::vector<std::string> texts;  // after "+0"
  int paid;
  friend void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }
};

class WinPaymentTest : public ResultScreensTest, public testing::WithParamInterface<WinCase> {};

// A star already saved pays 1 and a new one the reward of 20. In OldOneStarNowThree the total runs
// 1, 21, 41, and continuing takes 100 coins to 141.
TEST_P(WinPaymentTest, EachStarPaysTheRewardFirstAndOneCoinAfter) {
  const WinCase& c = GetParam();
  WinLevelOne(c.saved, c.stars, 20, 100);
  std::vector<std::string> expected{"+0"};
  expected.insert(expected.end(), c.texts.begin(), c.texts.end());
  EXPECT_EQ(WatchCount(), expected);
  EXPECT_EQ(win().currentReward, c.paid);
  int shown = 0;
  for (auto& s : win().stars) shown += Shown(s);
  EXPECT_EQ(shown, c.stars);
  // Every star held is recorded; earlier ones stay.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(SavedStars()[static_cast<size_t>(i)], c.saved[static_cast<size_t>(i)] || i < c.stars);
  // Nothing is paid before the player chooses.
  EXPECT_EQ(Record().GetCoin(), 100);
  // The wallet is read right after the tap, so the payment must not wait for the next level to
  // load.
  Tap(win().buttonNoAd.get());
  EXPECT_EQ(Record().GetCoin(), 100 + c.paid);
}

// The star lists here are the saved ones. ReplayTwoOfThree holds fewer stars than were saved and
// must not lose the third; NoStarLeft never leaves "+0" and pays nothing.
INSTANTIATE_TEST_SUITE_P(
    Wins, WinPaymentTest,
    testing::Values(
        WinCase{"FirstWinThreeStars", {false, false, false}, 3, {"+20", "+40", "+60"}, 60},
        WinCase{"ReplayThreeOfThree", {true, true, true}, 3, {"+1", "+2", "+3"}, 3},
        WinCase{"ReplayTwoOfThree", {true, true, true}, 2, {"+1", "+2"}, 2},
        WinCase{"OldOneStarNowThree", {true, false, false}, 3, {"+1", "+21", "+41"}, 41},
        WinCase{"NoStarLeft", {false, false, false}, 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What a run killed at any moment of the win screen finds in the store.
TEST_F(ResultScreensTest, TheWinIsSavedBeforeTheLevelUnlocksAndWhenItIsPaid) {
  // Parses the stored text anew on each call, so the checks see what has been written to the
  // settings and not the live record in memory.
  auto stored = [] {
    game::DataKeeper d;
    std::string error;
    EXPECT_TRUE(game::ParseDataKeeper(engine::Settings::GetString("GameData"), d, error)) << error;
    return d;
  };
  for (bool video : {false, true}) {
    // The first round leaves "LastLevel" and the saved game behind. Clearing them makes the second
    // round prove its own writes.
    engine::Settings::DeleteAll();
    WinLevelOne({true, false, false}, 2, 20, 100);
    // Level 2 is open from here on, and the stars it was won with are already on disk.
    EXPECT_EQ(engine::Settings::GetInt("LastLevel"), 2);
    EXPECT_EQ(stored().levelData[0].levelStarts, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(stored().Coin, 100) << "nothing is paid before the player chooses";
    WatchCount();
    // The saved star pays 1 and the new one 20.
    EXPECT_EQ(win().currentReward, 21);
    if (video) {
      Tap(win().buttonAd.get());
      WatchVideo();
    } else {
      Tap(win().buttonNoAd.get());
    }
    // Paid and saved before the next level loads.
    EXPECT_EQ(stored().Coin, video ? 142 : 121);
    EXPECT_EQ(stored().levelData[0].levelStarts, (std::vector<bool>{true, true, false}));
    RunSeconds(1.6f);
    EXPECT_EQ(gm().currentLevel, 2);
  }
}

TEST_F(ResultScreensTest, TheDoubleButtonComesFirstAndContinueTwoAndAHalfSecondsLater) {
  WinLevelOne({false, false, false}, 3, 20);
  EXPECT_FALSE(Shown(win().buttonAd));
  EXPECT_FALSE(Shown(win().coinEffect));
  RunSeconds(1.05f);
  EXPECT_TRUE(Shown(win().coinEffect));
  // Returns within a frame of the double button's appearance, so the waits below are measured from
  // that moment.
  ASSERT_TRUE(RunUntil([this] { return Shown(win().buttonAd); }, 2));
  EXPECT_FALSE(Shown(win().buttonNoAd));
  // 2.4 seconds, and 2.55 after the next wait, bracket the two and a half.
  RunSeconds(2.4f);
  EXPECT_FALSE(Shown(win().buttonNoAd));
  RunSeconds(0.15f);
  EXPECT_TRUE(Shown(win().buttonNoAd));
}

TEST_F(ResultScreensTest, ContinuingPaysOnceAndLoadsTheNextLevelAfterOneAndAHalfSeconds) {
  WinLevelOne({false, false, false}, 3, 20);
  WatchCount();
  engine::Object* noAd = win().buttonNoAd.get();
  Tap(noAd);
  // This tap takes frames of its own, and they count towards the wait before the next level loads.
  Tap(noAd);  // a second press pays nothing more
  EXPECT_EQ(Record().GetCoin(), 60);
  EXPECT_GE(ui().flyingCoins(), 3);
  // Kept only to compare addresses: a different manager means the scene has been loaded again. It
  // is not to be dereferenced after that.
  game::GameManager* before = &gm();
  RunSeconds(1.0f);
  EXPECT_EQ(game::GameManager::Instance.get(), before);
  RunSeconds(0.6f);
  ASSERT_TRUE(game::GameManager::Instance);
  EXPECT_NE(game::GameManager::Instance.get(), before);
  EXPECT_EQ(gm().currentLevel, 2);
  // The new scene's counter must show the payment, so the coins have survived the reload.
  EXPECT_EQ(ui().coinText->text, "60");
}

TEST_F(ResultScreensTest, TheVideoDoublesTheReward) {
  WinLevelOne({false, false, false}, 3, 20);
  WatchCount();
  Tap(win().buttonAd.get());
  // Twice the 60 earned, set when the button is pressed. Despite its name the field holds coins
  // here, as the wallet check after the video shows, and isRevive tells the two uses of a video
  // apart.
  EXPECT_EQ(AdManager::instance->rewardDiamond, 120);
  EXPECT_FALSE(AdManager::instance->isRevive);
  WatchVideo();
  EXPECT_EQ(Record().GetCoin(), 120);
  EXPECT_EQ(VideoEvents(), 1);
  RunSeconds(1.6f);
  EXPECT_EQ(gm().currentLevel, 2);
  // Read again after the reload, so a second payment on the way to level 2 would show.
  EXPECT_EQ(Record().GetCoin(), 120);
}

TEST_F(ResultScreensTest, AVideoClosedEarlyPaysNothingAndLeavesBothButtons) {
  WinLevelOne({false, false, false}, 3, 20);
  WatchCount();
  Tap(win().buttonAd.get());
  ASSERT_TRUE(AdManager::VideoOverlay());
  Tap(AdManager::VideoCloseButton());
  EXPECT_FALSE(AdManager::VideoOverlay());
  // Longer than the one and a half seconds a payment waits before the next level loads, so a
  // reload started by mistake would show in the level check.
  RunSeconds(2);
  EXPECT_EQ(Record().GetCoin(), 0);
  EXPECT_EQ(VideoEvents(), 0);
  EXPECT_TRUE(Shown(win().buttonAd));
  EXPECT_TRUE(Shown(win().buttonNoAd));
  EXPECT_EQ(gm().currentLevel, 1);
  // The network has refilled: the double is offered again and works.
  Tap(win().buttonAd.get());
  WatchVideo();
  EXPECT_EQ(Record().GetCoin(), 120);
}

TEST_F(ResultScreensTest, WithoutAnAdTheToastShowsAndNothingIsGranted) {
  WinLevelOne({false, false, false}, 3, 20);
  WatchCount();
  // Neither network has an ad, nor will have.
  auto& a = game::ads::NetworkA::Get();
  auto& b = game::ads::NetworkB::Get();
  // A fill rate of zero stops new ads only. The ones already loaded are dropped in the next two
  // lines, or the tap would still play one.
  a.simulation().fillRate = b.simulation().fillRate = 0;
  AdManager::instance->rewardedAd.reset();
  AdManager::instance->networkBRewardResponseId.clear();
  // Taken before the tap, so the checks below show that one press asks each network exactly once.
  int loads = a.loadsRequested(), requests = b.requests();
  Tap(win().buttonAd.get());
  EXPECT_FALSE(AdManager::VideoOverlay());
  EXPECT_EQ(a.loadsRequested(), loads + 1);
  EXPECT_EQ(b.requests(), requests + 1);
  engine::Object* toast = engine::Object::Find("Message");
  ASSERT_TRUE(toast);
  auto* text = toast->GetComponentInChildren<engine::ui::Text>();
  EXPECT_EQ(text->text, AdManager::kNoAdEnglish);
  RunFrames(1);
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load an ad with error : NO_FILL"));
  // The toast must be gone about three seconds after the press, while the win screen stays.
  RunSeconds(3.1f);
  EXPECT_FALSE(engine::Object::Find("Message"));
  EXPECT_EQ(Record().GetCoin(), 0);
  EXPECT_TRUE(Shown(win().gameObject()));
}

// With 20 coins the shield is out of reach, so asking for it opens the video offer. Watching adds
// 10, and the same level then loads again with a new manager.
TEST_F(ResultScreensTest, TheCoinOfferWhenShortPaysTenAndRestartsTheLevel) {
  Record().SetCoin(20);
  LoadLevel(1);
  PlayToSupply();
  menu().OnGetShield();
  ASSERT_TRUE(Shown(menu().videoCoinRewardPanel));
  Tap(Child(menu().videoCoinRewardPanel.get(), "Box/WatchButton"));
  EXPECT_FALSE(Shown(menu().videoCoinRewardPanel));
  WatchVideo();
  EXPECT_EQ(Record().GetCoin(), 30);
  game::GameManager* before = &gm();
  RunSeconds(1.6f);
  EXPECT_NE(game::GameManager::Instance.get(), before);
  EXPECT_EQ(gm().currentLevel, 1);
  EXPECT_EQ(ui().coinText->text, "30");
}

TEST_F(ResultScreensTest, ReviveIsOfferedOncePerLevel) {
  LoadLevel(1);
  PlayToSupply();
  menu().ShowSupply(false);
  gm().GameOver();
  ASSERT_TRUE(RunUntil([this] { return Shown(lose().gameObject()); }, 2.5f));
  EXPECT_TRUE(Shown(lose().countinueButton));
  EXPECT_FALSE(Shown(lose().noAdButton));
  EXPECT_FALSE(Shown(lose().replayButton));
  EXPECT_FALSE(Shown(ui().aim));
  // 1.9 seconds, and 2.1 after the next wait, bracket the two seconds before the decline button
  // appears.
  RunSeconds(1.9f);
  EXPECT_FALSE(Shown(lose().noAdButton));
  RunSeconds(0.2f);
  EXPECT_TRUE(Shown(lose().noAdButton));

  Tap(lose().countinueButton.get());
  // With this set, the end of the video resumes the fight and does not pay coins.
  EXPECT_TRUE(AdManager::instance->isRevive);
  WatchVideo();
  EXPECT_TRUE(gm().isReviving);
  EXPECT_EQ(gm().currentGameState, game::GameManager::GAME_STATE::SHOOTING);
  EXPECT_FALSE(Shown(lose().gameObject()));
  EXPECT_FALSE(Shown(ui().maskPanel));
  EXPECT_TRUE(Shown(menu().gameObject()));
  // The event is logged for a revive too, though its name speaks of diamonds.
  EXPECT_EQ(VideoEvents(), 1);

  // The second loss in the same level: replay is offered at once, and neither the revive nor its
  // decline button may come back.
  gm().GameOver();
  ASSERT_TRUE(RunUntil([this] { return Shown(lose().gameObject()); }, 2.5f));
  EXPECT_FALSE(Shown(lose().countinueButton));
  EXPECT_FALSE(Shown(lose().noAdButton));
  EXPECT_TRUE(Shown(lose().replayButton));
  // Past the two seconds after which the decline button appeared the first time.
  RunSeconds(2.5f);
  EXPECT_FALSE(Shown(lose().noAdButton));

  game::GameManager* before = &gm();
  Tap(lose().replayButton.get());
  // Replay reloads within two frames, unlike the win screen, which waits one and a half seconds.
  RunFrames(2);
  EXPECT_NE(game::GameManager::Instance.get(), before);
  EXPECT_EQ(gm().currentLevel, 1);
  // The flag starts clear on the new manager, so the revive used before is not carried over.
  EXPECT_FALSE(gm().isReviving);
}

TEST_F(ResultScreensTest, DecliningTheReviveReplaysTheLevel) {
  LoadLevel(1);
  gm().GameOver();
  // Allows for both waits seen above: up to 2.5 seconds for the lose screen and about two more for
  // its decline button.
  ASSERT_TRUE(RunUntil([this] { return Shown(lose().noAdButton); }, 5));
  game::GameManager* before = &gm();
  Tap(lose().noAdButton.get());
  RunFrames(2);
  EXPECT_NE(game::GameManager::Instance.get(), before);
  EXPECT_EQ(gm().currentLevel, 1);
}

}  // namespace
}  // namespace hud_test
