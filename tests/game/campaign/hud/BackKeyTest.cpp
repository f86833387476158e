// The back key (Escape on a desktop, a phone's back button): it closes the topmost open panel,
// pauses and resumes the fight, leads from the start menu back to the main menu, and does
// nothing where the game offers no way back.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/campaign/hud/HudActions.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using Back = game::HudActions::Back;
using State = game::GameManager::GAME_STATE;

class BackKeyTest : public HudTest {
 protected:
  // One press and release of Escape, as the window delivers it.
  void PressEscape() {
    engine::InputInjector::KeyDown(engine::Key::Escape);
    RunFrames(1);
    engine::InputInjector::KeyUp(engine::Key::Escape);
    RunFrames(1);
  }
};

TEST_F(BackKeyTest, OnTheStartMenuItClosesTheOpenPanelsTopmostFirst) {
  LoadLevel(2);
  ui().ShowLevelSelection();
  ui().ShowShopMenu(true);
  RunFrames(1);
  PressEscape();
  EXPECT_FALSE(Shown(ui().shopMenu));
  EXPECT_TRUE(Shown(ui().levelSelectionPanel));
  PressEscape();
  EXPECT_FALSE(Shown(ui().levelSelectionPanel));
  // From the bare start menu it goes back to the main menu; no pause before play.
  auto* actions = ui().gameObject()->GetComponent<game::HudActions>();
  ASSERT_NE(actions, nullptr);
  EXPECT_FALSE(ui().isPause);
  EXPECT_EQ(actions->OnBackKey(), Back::ToMenu);
  RunFrames(2);
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
}

TEST_F(BackKeyTest, InTheFightItPausesAndResumes) {
  LoadLevel(1);
  PlayToSupply();
  ASSERT_TRUE(Shown(menu().supplyPanel));
  PressEscape();  // the supply panel goes as with its close button
  EXPECT_FALSE(Shown(menu().supplyPanel));
  EXPECT_EQ(gm().currentGameState, State::COVER);
  PressEscape();
  EXPECT_TRUE(ui().isPause);
  EXPECT_TRUE(Shown(ui().pausePanel));
  EXPECT_EQ(engine::Time::timeScale, 0);
  float timer = gm().timeCounter;
  RunSeconds(1);
  EXPECT_EQ(gm().timeCounter, timer);
  PressEscape();
  EXPECT_FALSE(ui().isPause);
  EXPECT_FALSE(Shown(ui().pausePanel));
  EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(BackKeyTest, NothingOnTheResultScreens) {
  LoadLevel(1);
  PlayToSupply();
  ui().ShowLose();
  RunFrames(2);
  auto* actions = ui().gameObject()->GetComponent<game::HudActions>();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->OnBackKey(), Back::Nothing);
  EXPECT_FALSE(ui().isPause);
  EXPECT_TRUE(Shown(ui().gameLose));
}

}  // namespace
}  // namespace hud_test
