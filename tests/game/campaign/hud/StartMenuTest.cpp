// The start menu before a level: the level list, the star total, the shop hint on level 2, and
// the switch to the HUD when play starts; pause and the boss's cinematic bars.
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/hud/LevelItem.h"
#include "game/hud/CinematicBars.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/SSTools.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using game::LevelItem;

// Loads campaign levels in the test scene, taps the buttons a player would tap, and checks which
// panels, texts and saved values result. Entries() turns the level list's children into LevelItem
// pointers in child order, so index n - 1 stands for level n, and a child without the component
// gives null. Progress is written through Record() before LoadLevel() where a test needs it; after
// that, state is read back through ui(), menu() and gm(). Effects that take time need RunSeconds()
// or RunFrames() between the trigger and the check.
std::vector<LevelItem*> Entries(game::UIManager& ui) {
  std::vector<LevelItem*> out;
  for (engine::Transform* t : ui.levelSelectionContent->transform.children())
    out.push_back(t->gameObject()->GetComponent<LevelItem>());
  return out;
}

TEST_F(HudTest, LevelListShowsEveryLevelWithLocksBadgesAndSavedStars) {
  // Both indices of SetLevelData count from 0: these calls give level 1 its first two stars and
  // level 2 its third.
  Record().GrowLevelData(30);
  Record().SetLevelData(0, 0, true);
  Record().SetLevelData(0, 1, true);
  Record().SetLevelData(1, 2, true);
  // Loading level 3 also makes it the last level reached, so levels 1 to 3 are open and 4 to 30
  // locked.
  LoadLevel(3);
  EXPECT_FALSE(Shown(ui().levelSelectionPanel));
  Tap(Child(ui().startMenu.get(), "LevelsButton"));
  ASSERT_TRUE(Shown(ui().levelSelectionPanel));

  auto entries = Entries(ui());
  ASSERT_EQ(entries.size(), 30u);
  for (int n = 1; n <= 30; ++n) {
    LevelItem* e = entries[static_cast<size_t>(n - 1)];
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->level, n);
    bool locked = n > 3;  // "LastLevel" is 3
    EXPECT_EQ(Shown(e->levelLock), locked) << n;
    EXPECT_EQ(Shown(e->levelText->gameObject()), !locked) << n;
    EXPECT_EQ(e->GetComponent<engine::ui::Selectable>()->interactable, !locked) << n;
    // The boss badge falls on 10, 20 and 30. Those also divide by 5, so the car badge must leave
    // them out and falls on 5, 15 and 25.
    EXPECT_EQ(e->bossLevelIcon->activeSelf(), n % 10 == 0) << n;
    EXPECT_EQ(e->carLevelIcon->activeSelf(), n % 5 == 0 && n % 10 != 0) << n;
  }
  EXPECT_EQ(entries[0]->levelText->text, "1");
  auto starsOf = [](LevelItem* e) {
    std::vector<bool> s;
    for (auto& o : e->levelStarImage) s.push_back(o->activeSelf());
    return s;
  };
  EXPECT_EQ(starsOf(entries[0]), (std::vector<bool>{true, true, false}));
  // Stars are kept one by one, not as a count: level 2 shows its third star lit with the first two
  // dark.
  EXPECT_EQ(starsOf(entries[1]), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(starsOf(entries[2]), (std::vector<bool>{false, false, false}));
  // The star total of the start menu counts every saved star.
  EXPECT_TRUE(Shown(ui().starItem));
  // Two stars from level 1, one from level 2 and none from level 3.
  EXPECT_EQ(menu().starText->text, "3");
  EXPECT_EQ(gm().totalStar, 3);

  // Choosing an unlocked level plays it here; a locked one does nothing.
  Tap(entries[4]->gameObject());
  // Index 4 is level 5, beyond the last level reached, so the list stays open.
  EXPECT_TRUE(Shown(ui().levelSelectionPanel));
  Tap(entries[1]->gameObject());
  EXPECT_FALSE(Shown(ui().levelSelectionPanel));
  // Level 3 was loaded, so a 2 here can come from nothing but the tap.
  EXPECT_EQ(gm().currentLevel, 2);
  EXPECT_EQ(menu().levelText->text, "2");
}

TEST_F(HudTest, ShopHintShowsOnLevelTwoUntilTheShopIsOpened) {
  LoadLevel(2);
  ASSERT_TRUE(Shown(ui().shopTutorialPanel));
  Tap(Child(ui().startMenu.get(), "ShopButton"));
  EXPECT_TRUE(Shown(ui().shopMenu));
  EXPECT_FALSE(Shown(ui().shopTutorialPanel));
  // Opening the shop sets this flag, and the flag rather than the visit itself keeps the hint away
  // on later loads.
  EXPECT_TRUE(Record().GetShopTutorial());
  Tap(Child(ui().shopMenu.get(), "Box/CloseButton"));
  EXPECT_FALSE(Shown(ui().shopMenu));

  // Saved with the record: the next start of level 2 shows no hint.
  game::SaveLoadSystem::Instance()->LoadData();
  LoadLevel(2);
  EXPECT_FALSE(Shown(ui().shopTutorialPanel));
}

TEST_F(HudTest, NoShopHintOnOtherLevels) {
  // The neighbours on both sides of level 2, loaded one after the other in the same fixture.
  for (int level : {1, 3}) {
    LoadLevel(level);
    EXPECT_FALSE(Shown(ui().shopTutorialPanel)) << level;
  }
}

TEST_F(HudTest, PlayHidesTheStartMenuAndShowsTheFightingHud) {
  LoadLevel(2);
  EXPECT_TRUE(Shown(ui().startMenu));
  EXPECT_FALSE(Shown(menu().pauseButton));
  Tap(Child(ui().startMenu.get(), "PlayButton"));
  EXPECT_FALSE(Shown(ui().startMenu));
  EXPECT_FALSE(Shown(ui().starItem));
  EXPECT_TRUE(Shown(menu().pauseButton));
  EXPECT_TRUE(Shown(menu().wavePanel));
  // Level 2 has two segments: two panels with their enemy counts, the rest hidden.
  auto& level = *gm().levelData;
  ASSERT_EQ(level.levelSegmentList.size(), 2u);
  for (size_t i = 0; i < menu().segmentList.size(); ++i) {
    auto& s = menu().segmentList[i];
    EXPECT_EQ(Shown(s.wavePanel), i < 2) << i;
    // The menu may have more panels than the level has segments; indexing levelSegmentList past
    // its two entries would be out of bounds.
    if (i >= 2) continue;
    int enemies = 0;
    // The panel shows one number for the whole segment, so its waves are added up: waves of 3 and
    // 2 enemies would read "5".
    for (auto& w : level.levelSegmentList[i].enemyWaves) enemies += int(w->enemyModelList.size());
    EXPECT_EQ(s.enemyCountText->text, std::to_string(enemies));
  }
}

TEST_F(HudTest, BossLevelKeepsTheSegmentPanelsHidden) {
  LoadLevel(10);
  ASSERT_EQ(gm().levelData->currentLevelType, game::GameLevelData::LevelType::PLAYER_BOSS);
  ui().ShowGameUI();
  // Even when told the full number of segments, the menu must keep the wave panel hidden on a boss
  // level.
  menu().ActiveSegment(static_cast<int>(gm().levelData->levelSegmentList.size()));
  EXPECT_FALSE(Shown(menu().wavePanel));
  EXPECT_TRUE(Shown(menu().pauseButton));
}

TEST_F(HudTest, PauseStopsTheGameAndItsButtonsStillWork) {
  LoadLevel(1);
  Tap(Child(ui().startMenu.get(), "PlayButton"));
  Tap(menu().pauseButton.get());
  EXPECT_TRUE(ui().isPause);
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_TRUE(Shown(ui().pausePanel));
  EXPECT_FALSE(Shown(ui().aim));
  EXPECT_FALSE(Shown(menu().gameObject()));
  // With timeScale at 0 each frame adds nothing to Time::time, so the two readings can be compared
  // exactly although a second of frames has run.
  double before = engine::Time::time;
  RunSeconds(1);
  EXPECT_EQ(engine::Time::time, before);
  // The resume button plays its release on real time.
  Tap(Child(ui().pausePanel.get(), "ResumeButton"));
  EXPECT_FALSE(ui().isPause);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(Shown(ui().pausePanel));
  EXPECT_TRUE(Shown(ui().aim));
  // Pausing hid the whole HUD object and the aim, so resuming has to bring back both as well as
  // the time scale.
  EXPECT_TRUE(Shown(menu().gameObject()));
}

TEST_F(HudTest, CinematicBarsSlideInAndTheHudReturnsAfter) {
  LoadLevel(3);
  ui().ShowCinematicEffect();
  EXPECT_FALSE(Shown(menu().gameObject()));
  EXPECT_FALSE(Shown(ui().aim));
  auto* bars = ui().cinematicEffect->GetComponent<game::CinematicBars>();
  ASSERT_TRUE(bars);
  RunFrames(1);
  // One frame in, the bars have barely moved; a value near 1 here would mean they jump into place
  // instead of sliding.
  EXPECT_LT(bars->shown(), 0.2f);
  RunSeconds(0.7f);
  EXPECT_FLOAT_EQ(bars->shown(), 1);
  // In: the bars' inner edges lie inside the screen.
  EXPECT_LT(bars->topBar->screenRect().yMin(), 1080);
  // Screen y grows upwards, so a visible top bar has its lower edge below 1080 and a visible
  // bottom bar has its upper edge above 0.
  EXPECT_GT(bars->bottomBar->screenRect().yMax(), 0);
  ui().HideCinematicEffect();
  // No time is run after hiding: the bars go and the HUD returns at once, without a slide out.
  EXPECT_FALSE(Shown(ui().cinematicEffect->gameObject()));
  EXPECT_TRUE(Shown(menu().gameObject()));
  EXPECT_TRUE(Shown(ui().aim));
}

TEST_F(HudTest, BloodFlashFadesOverASecond) {
  LoadLevel(1);
  menu().BloodScreenEffect();
  EXPECT_FLOAT_EQ(menu().bloodScreen->color.a, 1);
  RunSeconds(0.5f);
  float mid = menu().bloodScreen->color.a;
  // The wide range proves a fade is under way without tying the test to one easing curve.
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  // Brings the total to 1.1 s, just past the end of the one second fade.
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(menu().bloodScreen->color.a, 0);
  // It never takes the touches meant for the fight.
  EXPECT_FALSE(menu().bloodScreen->raycastTarget);
}

TEST_F(HudTest, ALostTimeStarDropsFadesAndHides) {
  LoadLevel(1);
  auto& star = menu().starInGame[2];
  engine::Object* back = star.starBackImage->gameObject();
  // The starting height has to be read before FadeStar(), because the drop is measured against it
  // at the end.
  float y = back->transform.localPosition().y;
  star.FadeStar();
  RunSeconds(0.5f);
  // Halfway through, the star must be both lower and partly transparent, so the fall and the fade
  // run together.
  EXPECT_LT(back->transform.localPosition().y, y);
  EXPECT_LT(star.starBackImage->color.a, 0.9f);
  RunSeconds(0.6f);
  EXPECT_FALSE(back->activeSelf());
  // The star is left at the bottom of its fall when it is hidden; its position is not put back.
  EXPECT_NEAR(back->transform.localPosition().y, y - game::GameMenu::StarItem::kFallUnits, 0.5f);
}

}  // namespace
}  // namespace hud_test

namespace hud_test {
namespace {

// How many short messages are up, and the text of the last one.
int Messages(std::string* text = nullptr) {
  // Each RemoveClone component counts as one message. The text is overwritten for every message
  // found and stays as the caller left it when there are none.
  int n = 0;
  for (auto* t : engine::Object::FindObjectsOfType<game::RemoveClone>()) {
    ++n;
    auto* label = t->gameObject()->transform.Find("Panel/Text");
    if (text && label) *text = label->gameObject()->GetComponent<engine::ui::Text>()->text;
  }
  return n;
}

TEST_F(HudTest, TappingALockedLevelSaysWhyOnceAndAnOpenOneSaysNothing) {
  LoadLevel(2);
  Tap(Child(ui().startMenu.get(), "LevelsButton"));
  auto entries = Entries(ui());
  ASSERT_GE(entries.size(), 3u);
  // Loading level 2 leaves level 3 as the first locked entry; the size check above keeps this
  // index valid.
  Tap(entries[2]->gameObject());  // level 3, locked
  std::string text;
  EXPECT_EQ(Messages(&text), 1);
  EXPECT_EQ(text, "Locked: win the level before it first");
  EXPECT_EQ(gm().currentLevel, 2);  // nothing else happens
  Tap(entries[2]->gameObject());
  EXPECT_EQ(Messages(), 1);  // one at a time
  RunSeconds(2.5f);
  // The count must be back at 0 before the next tap, or a leftover message would hide whether the
  // open level posts one.
  EXPECT_EQ(Messages(), 0);
  Tap(entries[0]->gameObject());  // level 1, open: it is chosen, no message
  EXPECT_EQ(Messages(), 0);
  EXPECT_EQ(gm().currentLevel, 1);
}

}  // namespace
}  // namespace hud_test
