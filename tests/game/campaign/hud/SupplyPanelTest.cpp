// The supply panel at the first cover: prices against the balance, the video offer when coins
// are short, free coins, the weapon slots it loads, and the first level's guide.
#include "engine/content/Settings.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/Player.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/SupplyManager.h"
#include "game/hud/MainButton.h"
#include "game/services/AnalyticsLog.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using game::GameMenu;

// Plays a level up to its supply stop, uses the panel's buttons, and checks coins, events, weapon
// buttons and guide text. Coins, slots and language are set before LoadLevel(), then
// PlayToSupply() leads to the open panel. Box() finds the panel's contents and AnalyticsCount()
// counts logged events with exactly the given name. Buying, taking free coins or pressing GoButton
// leaves the panel, and the fight's HUD can then be checked. WeaponSlotTest and GuideTest build on
// the same helpers and run tables of cases.
class SupplyPanelTest : public HudTest {
 protected:
  engine::Object* Box() { return Child(menu().supplyPanel.get(), "Box"); }
  int AnalyticsCount(const std::string& name) {
    int n = 0;
    for (auto& e : game::AnalyticsLog::Events()) n += e.name == name ? 1 : 0;
    return n;
  }
};

TEST_F(SupplyPanelTest, SixtyCoinsBuyTheHatButNotTheShieldWhichOffersTheVideo) {
  // 60 lies between the two prices, 50 and 100, so one button is enabled and the other is not.
  Record().SetCoin(60);
  LoadLevel(1);
  PlayToSupply();
  EXPECT_TRUE(menu().hatButton->interactable);
  EXPECT_FALSE(menu().shieldButton->interactable);
  EXPECT_EQ(menu().hatPriceText->text, "50");
  EXPECT_EQ(menu().shieldPriceText->text, "100");

  // A shield the player cannot afford opens the video offer and leaves the panel open.
  menu().OnGetShield();
  EXPECT_TRUE(Shown(menu().videoCoinRewardPanel));
  EXPECT_TRUE(Shown(menu().supplyPanel));
  // The refused purchase takes no coins and logs no event.
  EXPECT_EQ(Record().GetCoin(), 60);
  EXPECT_EQ(AnalyticsCount("Get Shield"), 0);
  EXPECT_EQ(menu().getVideoCoinText->text, "GET 10 COIN");
  Tap(Child(menu().videoCoinRewardPanel.get(), "Box/CloseButton"));
  EXPECT_FALSE(Shown(menu().videoCoinRewardPanel));

  // The hat is bought with the panel's own button: 50 coins, the event, the fight starts.
  Tap(menu().hatButton->gameObject());
  EXPECT_EQ(Record().GetCoin(), 10);
  EXPECT_EQ(AnalyticsCount("Get Hat"), 1);
  EXPECT_FALSE(Shown(menu().supplyPanel));
  EXPECT_TRUE(gm().isTimeCount);
  EXPECT_EQ(gm().supplyManager->hasHat, 1);
  // The record changes at once, but the shown balance counts down from 60 to 10 and needs this
  // time to arrive.
  RunSeconds(1.1f);
  EXPECT_EQ(ui().coinText->text, "10");
}

TEST_F(SupplyPanelTest, FreeCoinsPayTenToNineteenAndThreeToFiveCoinsFlyToTheIcon) {
  std::map<int, int> counts;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    // Rebuilds the whole fixture so each seed starts from a fresh game. The calls stay paired: the
    // first TearDown() closes the framework's own SetUp(), and the last SetUp() is closed by the
    // framework.
    TearDown();
    SetUp();
    Record().SetCoin(5);
    LoadLevel(1);
    PlayToSupply();
    // Seeded right before the tap, so random draws made while loading cannot shift the result.
    engine::Random::Seed(seed);
    Tap(Child(Box(), "FreeCoinButton"));
    int gained = Record().GetCoin() - 5;
    EXPECT_GE(gained, 10);
    EXPECT_LE(gained, 19);
    int flying = ui().flyingCoins();
    EXPECT_GE(flying, 3);
    EXPECT_LE(flying, 5);
    counts[flying]++;
    // They all reach the coin icon and go; the display has counted to the new balance.
    RunSeconds(1.5f);
    EXPECT_EQ(ui().flyingCoins(), 0);
    // A gain of 14, for example, must read "19": the 5 coins held before plus the gain.
    EXPECT_EQ(ui().coinText->text, std::to_string(5 + gained));
    EXPECT_FALSE(Shown(menu().supplyPanel));
  }
  // The map's keys are the coin counts seen, so two keys mean at least two different counts over
  // the six seeds.
  EXPECT_GE(counts.size(), 2u) << "the number of flying coins never varies";
}

TEST_F(SupplyPanelTest, CoinsKeepFlyingWhilePaused) {
  LoadLevel(1);
  PlayToSupply();
  ui().StartCoroutine(ui().GenerateCoinEffect());
  int n = ui().flyingCoins();
  // Without coins in the air first, the check for 0 at the end would pass without proving
  // anything.
  ASSERT_GE(n, 3);
  ui().OnPauseButton();
  RunSeconds(1.2f);
  // Pausing stops game time, so the coins can land only if they move on real time.
  EXPECT_EQ(ui().flyingCoins(), 0);
}

// One set of saved slots and the gun buttons it should produce. Slots left out of the map count as
// empty, and PrintTo makes a failure show the case's name.
struct SlotCase {
  const char* name;
  std::map<std::string, int> slots;
  std::vector<int> guns;  // the guns of the shown buttons, in order
  friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }
};

class WeaponSlotTest : public SupplyPanelTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(WeaponSlotTest, EmptySlotsAreSkipped) {
  const SlotCase& c = GetParam();
  LoadLevel(1, c.slots);
  PlayToSupply();
  Tap(Child(Box(), "GoButton"));
  ASSERT_TRUE(Shown(menu().itemRoot));
  std::vector<int> shown;
  for (auto& s : menu().weaponSlotList)
    if (Shown(s.item)) shown.push_back(s.index);
  // Buttons are packed without gaps: a gun saved in Slot2 behind an empty Slot1 appears as the
  // second button.
  EXPECT_EQ(shown, c.guns);
  EXPECT_EQ(menu().gunSlotData, c.guns);
  // The saved slot 0 is selected.
  EXPECT_TRUE(Shown(menu().weaponSlotList[0].selectedObj));
  for (size_t i = 1; i < menu().weaponSlotList.size(); ++i)
    EXPECT_FALSE(Shown(menu().weaponSlotList[i].selectedObj));
}

// A 0 means different things by position: in Slot0 it is gun 0, in a later slot it means empty. So
// 0, 0, 3 gives guns 0 and 3, and an empty map still gives gun 0.
INSTANTIATE_TEST_SUITE_P(
    Slots, WeaponSlotTest,
    testing::Values(
        SlotCase{"OneGun", {}, {0}}, SlotCase{"TwoGuns", {{"Slot0", 1}, {"Slot1", 2}}, {1, 2}},
        SlotCase{"GapInTheMiddle", {{"Slot0", 0}, {"Slot1", 0}, {"Slot2", 3}}, {0, 3}},
        SlotCase{"Full", {{"Slot0", 0}, {"Slot1", 1}, {"Slot2", 2}, {"Slot3", 3}}, {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupplyPanelTest, SelectingASlotSwitchesTheGunAndIsSaved) {
  LoadLevel(1, {{"Slot0", 0}, {"Slot1", 1}});
  PlayToSupply();
  Tap(Child(Box(), "GoButton"));
  Tap(menu().weaponSlotList[1].item.get());
  EXPECT_TRUE(Shown(menu().weaponSlotList[1].selectedObj));
  EXPECT_FALSE(Shown(menu().weaponSlotList[0].selectedObj));
  // The choice has to reach both the saved record and the player's shoot controller; slot 1 holds
  // gun 1, so both read 1.
  EXPECT_EQ(Record().GetLevelCurrentWeponIndex(), 1);
  EXPECT_EQ(gm().player->shootController->activeWeapon, 1);
}

// A language setting with the guide text expected at the start of the fight and the one expected
// near the segment's end.
struct GuideCase {
  const char* name;
  const char* language;
  const char* first;
  const char* second;
  friend void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }
};

class GuideTest : public SupplyPanelTest, public testing::WithParamInterface<GuideCase> {};

TEST_P(GuideTest, LevelOneGuideSwitchesToYellowNearTheSegmentsEnd) {
  engine::Settings::SetString("_language", GetParam().language);
  LoadLevel(1);
  PlayToSupply();
  // The guide waits for the supply panel to close, so it must still be hidden here.
  EXPECT_FALSE(Shown(menu().guidePanel));
  Tap(Child(Box(), "GoButton"));
  ASSERT_TRUE(Shown(menu().guidePanel));
  EXPECT_EQ(menu().guideText->text, GetParam().first);
  engine::Color white = menu().guideText->color;

  // Enemies fall one by one; the text holds while more than two are left.
  auto& level = *gm().levelData;
  ASSERT_GT(level.currentEnemyInSegment, 2);
  // The counter is set by hand, without killing anyone, to test both sides of the limit: 3 keeps
  // the first text, 2 brings the second.
  level.currentEnemyInSegment = 3;
  RunSeconds(1.1f);
  EXPECT_EQ(menu().guideText->text, GetParam().first);
  EXPECT_EQ(menu().guideText->color, white);
  level.currentEnemyInSegment = 2;
  // Gives the guide time to notice the new count before its text and colour are read.
  RunSeconds(1.1f);
  EXPECT_EQ(menu().guideText->text, GetParam().second);
  EXPECT_EQ(menu().guideText->color, GameMenu::kGuideYellow);
  EXPECT_TRUE(Shown(menu().guidePanel));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, GuideTest,
    testing::Values(GuideCase{"English", "En", GameMenu::kGuideFirstEn, GameMenu::kGuideCoverEn},
                    GuideCase{"Farsi", "Fa", GameMenu::kGuideFirstFa, GameMenu::kGuideCoverFa}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupplyPanelTest, GuideTextsAreTheGamesOwn) {
  // Compared character by character with literals, so any change to the constants, even in spacing
  // or letter order, fails here.
  EXPECT_STREQ(GameMenu::kGuideFirstFa, "ﻦﮐ ﯼﺯﺍﺪﻧﺍﺮﯿﺗ ﻭ ﺮﯿﮕﺑ ﻪﻧﺎﺸﻧ");
  EXPECT_STREQ(GameMenu::kGuideCoverFa, "ﯼﺭﻮﺨﻧ ﺮﯿﺗ  ﺎﺗ ﺭﺍﺩﺮﺑ ﻭﺭ ﺖﺘﺳﺩ");
  engine::Settings::SetString("_language", "Fa");
  EXPECT_EQ(GameMenu::VideoCoinCaption(10), "ﺮﯿﮕﺑ ﻪﮑﺳ10");
}

TEST_F(SupplyPanelTest, NoGuideAfterTheFirstLevel) {
  // Level 4 fights from a cover point too.
  LoadLevel(4);
  gm().TapToPlay();
  // Opens and closes the panel directly instead of running the player to the cover; closing it is
  // the step that brings up the guide on level 1.
  menu().ShowSupply(true);
  menu().ShowSupply(false);
  RunSeconds(2);
  EXPECT_FALSE(Shown(menu().guidePanel));
}

}  // namespace
}  // namespace hud_test
