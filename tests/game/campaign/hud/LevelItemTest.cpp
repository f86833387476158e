// The campaign's level list entries: number, boss and car badges, the lock past "LastLevel",
// the stars earned, and playing a level from the list.
#include <gtest/gtest.h>

#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/LevelItem.h"
#include "game/campaign/hud/UIManager.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using game::LevelItem;

// Tests list entries one at a time, made straight from their prefab without loading the campaign
// scene; only the last test loads it to see the real list.
class LevelItemTest : public HudTest {
 protected:
  LevelItem* Entry(int level) {
    engine::Object* o = engine::Instantiate(engine::Prefab("prefabs/ui/LevelItem"));
    // EXPECT rather than ASSERT, because a fatal assertion cannot leave a function that returns a
    // value. Callers get null on failure and assert on it themselves.
    EXPECT_NE(o, nullptr);
    LevelItem* item = o ? o->GetComponent<LevelItem>() : nullptr;
    if (item) item->FillLevelData(level);
    return item;
  }
};

// A level and the badges it should wear. Level 10 is divisible by five as well but wears only the
// boss badge, so the two never appear together.
struct BadgeCase {
  int level;
  bool boss;
  bool car;
  friend void PrintTo(const BadgeCase& c, std::ostream* os) { *os << "level " << c.level; }
};
class LevelBadges : public LevelItemTest, public testing::WithParamInterface<BadgeCase> {};

TEST_P(LevelBadges, BossesEveryTenthLevelCarsEveryOtherFifth) {
  // Unlocks up to the highest level among the cases, so no entry is locked while its badges are
  // checked.
  engine::Settings::SetInt("LastLevel", 30);
  LevelItem* item = Entry(GetParam().level);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->level, GetParam().level);
  EXPECT_EQ(item->levelText->text, std::to_string(GetParam().level));
  EXPECT_EQ(item->bossLevelIcon->activeSelf(), GetParam().boss);
  EXPECT_EQ(item->carLevelIcon->activeSelf(), GetParam().car);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBadges,
                         testing::Values(BadgeCase{1, false, false}, BadgeCase{5, false, true},
                                         BadgeCase{10, true, false}, BadgeCase{15, false, true},
                                         BadgeCase{20, true, false}, BadgeCase{25, false, true},
                                         BadgeCase{29, false, false}, BadgeCase{30, true, false}));

// "LastLevel" is left unset here, so this also fixes the default: level 1 playable, level 2 not. A
// locked entry swaps its number and stars for the lock and cannot be pressed.
TEST_F(LevelItemTest, OnAFreshInstallLevelOneIsOpenAndLevelTwoLocked) {
  LevelItem* one = Entry(1);
  LevelItem* two = Entry(2);
  ASSERT_TRUE(one && two);
  EXPECT_FALSE(one->levelLock->activeSelf());
  EXPECT_TRUE(one->levelText->gameObject()->activeSelf());
  EXPECT_TRUE(one->levelStarPanel->activeSelf());
  EXPECT_TRUE(one->gameObject()->GetComponent<engine::ui::Selectable>()->interactable);
  EXPECT_TRUE(two->levelLock->activeSelf());
  EXPECT_FALSE(two->levelText->gameObject()->activeSelf());
  EXPECT_FALSE(two->levelStarPanel->activeSelf());
  EXPECT_FALSE(two->gameObject()->GetComponent<engine::ui::Selectable>()->interactable);
}

TEST_F(LevelItemTest, StarsShowExactlyTheOnesEarned) {
  engine::Settings::SetInt("LastLevel", 3);
  LevelItem* item = Entry(3);
  ASSERT_TRUE(item);
  ASSERT_EQ(item->levelStarImage.size(), 3u);
  // The same item takes all three lists in turn, so stars lit by the first must go dark for the
  // second. The last list is shorter than the three images: stars without an entry count as not
  // earned, and the size test below comes before the index for that reason.
  for (auto stars : {std::vector<bool>{true, false, true}, std::vector<bool>{false, false, false},
                     std::vector<bool>{true}}) {
    item->levelStar = stars;
    item->SetLevelStars();
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(item->levelStarImage[i]->activeSelf(), i < stars.size() && stars[i]);
  }
}

TEST_F(LevelItemTest, TheCampaignsListShowsTheRecordAndPlaysTheChosenLevel) {
  Record().GrowLevelData();
  // Levels and stars are counted from zero in the record: this is the first star of level 1, and
  // the next line its third.
  Record().SetLevelData(0, 0, true);
  Record().SetLevelData(0, 2, true);
  // Also sets "LastLevel" to 3, which is why entry 2 (level 3) is open below and entry 3 (level 4)
  // is locked.
  LoadLevel(3);
  game::UIManager& ui = *game::UIManager::Instance;
  ui.ShowLevelSelection();
  RunFrames(1);
  engine::Transform& content = ui.levelSelectionContent->transform;
  ASSERT_EQ(content.childCount(), game::GameManager::Instance->totalLevel);
  // Children stand in level order, so index i is level i + 1.
  auto item = [&](int i) { return content.GetChild(i)->gameObject()->GetComponent<LevelItem>(); };
  EXPECT_TRUE(item(0)->levelStarImage[0]->activeSelf());
  EXPECT_FALSE(item(0)->levelStarImage[1]->activeSelf());
  EXPECT_TRUE(item(0)->levelStarImage[2]->activeSelf());
  EXPECT_FALSE(item(2)->levelLock->activeSelf());
  EXPECT_TRUE(item(3)->levelLock->activeSelf());
  EXPECT_TRUE(item(9)->bossLevelIcon->activeSelf());
  // Level 2 lies below the last one unlocked, so this replays an earlier level. The references
  // taken above are used again afterwards, so the choice must change the level within the loaded
  // scene.
  Tap(item(1)->gameObject());
  EXPECT_EQ(game::GameManager::Instance->currentLevel, 2);
  EXPECT_FALSE(Shown(ui.levelSelectionPanel));
  EXPECT_EQ(ui.gameMenu->levelText->text, "2");
  // A locked one does nothing.
  ui.ShowLevelSelection();
  RunFrames(1);
  // Index 5 is level 6, past "LastLevel". Tap needs the entry only to be visible, so the press
  // lands and must leave both the level and the open panel as they were.
  Tap(item(5)->gameObject());
  EXPECT_EQ(game::GameManager::Instance->currentLevel, 2);
  EXPECT_TRUE(Shown(ui.levelSelectionPanel));
}

}  // namespace
}  // namespace hud_test
