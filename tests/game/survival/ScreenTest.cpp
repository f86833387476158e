// The survival screen, the helicopter and the day: the game-over panel's revive offer, first
// aid, retry, the helicopter's run and the day-and-night cycle.
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "game/services/APIManager.h"
#include "game/services/LeaderboardCanvas.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/HelecopterManager.h"
#include "tests/game/survival/SurvivalFixture.h"

namespace survival_test {
namespace {

using game::DayAndNightCycle;
using game::SurvivalUI;

// Puts the damage just past the pool and lets SetFillHealth find the run over. It may be called
// again on a run already over, as further bites do.
void LoseTheRun(game::GameManagerSurvival& gm, SurvivalUI& ui) {
  gm.currentHit = gm.totalHit + 0.05f;
  ui.SetFillHealth();
}

// The first loss shows the continue button alone and brings the other buttons after a wait; a loss
// after the revive shows them at once, without the continue button.
TEST_F(SurvivalTest, TheFirstGameOverOffersTheReviveAloneAndTheSecondOnlyTheOtherButtons) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  LoseTheRun(gm(), ui());
  EXPECT_TRUE(Shown(ui().gameOverPanel));
  EXPECT_TRUE(Shown(ui().continueButton));
  EXPECT_FALSE(Shown(ui().buttonRoot));
  EXPECT_FALSE(gm().isTimeCount);
  EXPECT_FALSE(gm().snipe->activeSelf());
  // Every further bite finds the run over and shows the panel again: the offer keeps its time.
  RunSeconds(1.5f);
  LoseTheRun(gm(), ui());
  EXPECT_FALSE(Shown(ui().buttonRoot));
  // 2.6 seconds after the first loss but only 1.1 after the second call, so a wait restarted by
  // that call would still hide the buttons.
  RunSeconds(1.1f);
  EXPECT_TRUE(Shown(ui().buttonRoot));
  EXPECT_EQ(ui().totalKillEndText->text, "0");
  EXPECT_EQ(ui().timeEndText->text,
            game::GameManagerSurvival::ChangeFloatToTimeString(gm().currentTime));

  gm().Revive();
  EXPECT_FALSE(Shown(ui().gameOverPanel));
  EXPECT_TRUE(Shown(ui().gameUI));
  EXPECT_TRUE(gm().snipe->activeSelf());
  EXPECT_TRUE(gm().isTimeCount);
  // The same loss after a revive takes the other branch of the panel.
  LoseTheRun(gm(), ui());
  EXPECT_TRUE(Shown(ui().gameOverPanel));
  EXPECT_FALSE(Shown(ui().continueButton));
  EXPECT_TRUE(Shown(ui().buttonRoot));
  // The one revive is spent.
  gm().Revive();
  EXPECT_TRUE(gm().IsOver());
}

TEST_F(SurvivalTest, TheLeaderboardButtonOpensTheBoardForTheSurvivalScore) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  EXPECT_EQ(gm().LeaderboardBoard(), game::hub::ModeHub::Board::survival);
  gm().totalKill = 57;
  LoseTheRun(gm(), ui());
  // Waits until the buttons beside the revive offer are up, the leaderboard one being pressed
  // next.
  RunSeconds(2.6f);
  ASSERT_TRUE(game::Leaderboard::APIManager::Instance);
  ui().OnLeaderboardButton();
  EXPECT_TRUE(Shown(ui().leaderboard));
  EXPECT_TRUE(game::Leaderboard::LeaderboardCanvas::Instance);
  // No service is configured here: the board stays empty, with its one line.
  EXPECT_TRUE(log.Contains("no service is configured"));
}

TEST_F(SurvivalTest, RetryEndsTheSavedRunSoTheNextVisitShowsTheStartPanel) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  // A kill stores the run as one to continue, which gives the retry something to end.
  LivingZombies().at(0)->ZombieDeath();
  ASSERT_TRUE(nlohmann::json::parse(Stored())["isLoadData"]);
  ui().OnRetryButton();
  EXPECT_FALSE(nlohmann::json::parse(Stored())["isLoadData"]);
  // The scene reloads over the next frames, so the controller is looked up again through Instance
  // afterwards.
  RunFrames(3);
  ASSERT_TRUE(game::GameManagerSurvival::Instance);
  EXPECT_TRUE(Shown(ui().startPanel));
  EXPECT_EQ(gm().totalKill, 0);
}

TEST_F(SurvivalTest, PauseStopsTheClockAndResumeStartsItAgain) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  ui().OnPauseButton();
  EXPECT_TRUE(Shown(ui().pausePanel));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
  float t = gm().currentTime;
  // Frames still run during this second, but with the time scale at zero the run's clock must not
  // move.
  RunSeconds(1);
  EXPECT_FLOAT_EQ(gm().currentTime, t);
  ui().OnResumeButton();
  EXPECT_FALSE(Shown(ui().pausePanel));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  RunSeconds(1);
  EXPECT_NEAR(gm().currentTime, t + 1, 0.05f);
  EXPECT_EQ(ui().timerText->text,
            game::GameManagerSurvival::ChangeFloatToTimeString(gm().currentTime));
}

TEST_F(SurvivalTest, TheBackKeyPausesAndResumesPlayAndLeadsHomeFromTheStartScreens) {
  // One frame with the key down and one with it up, so that each call counts as a new press.
  auto back = [this] {
    engine::InputInjector::KeyDown(engine::Key::Escape);
    RunFrames(1);
    engine::InputInjector::KeyUp(engine::Key::Escape);
    RunFrames(1);
  };
  SeenGuide();
  LoadScene();
  StartNewGame();
  back();
  EXPECT_TRUE(ui().paused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
  back();
  EXPECT_FALSE(ui().paused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  // The game over offers the revive alone first: the key waits for the other buttons.
  LoseTheRun(gm(), ui());
  // While the revive stands alone the key must do nothing, hence the scene is still SurvivalMode.
  back();
  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "SurvivalMode");
  // Past the wait for the other buttons; the same key now leads home.
  RunSeconds(2.6f);
  back();
  RunFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
  LoadScene();
  ASSERT_TRUE(Shown(ui().startPanel));
  back();
  RunFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
}

// The healing waits for the icon's flight: at half a second the damage is untouched, at one second
// it has gone from 8 to 4. With no damage the icon still flies and zero stays zero.
TEST_F(SurvivalTest, FirstAidHalvesTheDamageOnceItsIconReachesTheBar) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  for (float damage : {8.0f, 0.0f}) {
    gm().currentHit = damage;
    ui().GetHelthUI();
    EXPECT_TRUE(Shown(ui().helthIcon));
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(gm().currentHit, damage);
    RunSeconds(0.5f);
    EXPECT_FALSE(Shown(ui().helthIcon));
    EXPECT_FLOAT_EQ(gm().currentHit, damage / 2);
  }
}

TEST_F(SurvivalTest, TheHelicopterShowsItselfCrossesInTwentyToTwentyFiveSecondsAndGoes) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  game::HelecopterManager& heli = *game::HelecopterManager::Instance;
  EXPECT_FALSE(heli.helecopterRefrence->activeSelf());
  // Taken before the spawn, to show later that the blade has turned.
  float blade = heli.blade->transform.localEulerAngles().y;
  heli.SpawnHelecopter();
  EXPECT_TRUE(heli.helecopterRefrence->activeSelf());
  EXPECT_TRUE(heli.firstAid->activeSelf());
  EXPECT_TRUE(Shown(ui().HelthPackGuid));
  // The camera flies to it and back while the clock keeps running.
  RunFrames(2);
  EXPECT_TRUE(gm().InCameraView());
  EXPECT_TRUE(gm().lookAtCamera->activeSelf());
  EXPECT_FALSE(gm().snipeCamera->activeSelf());
  float t = gm().currentTime;
  RunSeconds(2.6f);
  EXPECT_FALSE(gm().InCameraView());
  EXPECT_TRUE(gm().snipeCamera->activeSelf());
  EXPECT_FALSE(gm().lookAtCamera->activeSelf());
  EXPECT_FALSE(Shown(ui().HelthPackGuid));
  // The view lasted about 2.6 seconds and the clock counted them, unlike a hostage view, which
  // stops it.
  EXPECT_GT(gm().currentTime, t + 2.5f);
  EXPECT_NE(heli.blade->transform.localEulerAngles().y, blade);
  // Counted from the end of the view, 19 seconds is short of the quickest crossing of 20, and the
  // further 6.5 make 25.5, past the slowest of 25.
  RunSeconds(19);
  EXPECT_TRUE(heli.helecopterRefrence->activeSelf());
  EXPECT_TRUE(heli.flying());
  RunSeconds(6.5f);
  EXPECT_FALSE(heli.helecopterRefrence->activeSelf());
  EXPECT_FALSE(heli.flying());
}

TEST_F(SurvivalTest, TheHostageViewStopsTheClockForFiveSecondsAndHostageButtonsReplayIt) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  RunSeconds(1);
  float t = gm().currentTime;
  ui().OnHostageItem(0);
  EXPECT_TRUE(gm().InCameraView());
  EXPECT_TRUE(gm().hostageCamera->activeSelf());
  EXPECT_FALSE(Shown(ui().gameUI));
  RunSeconds(4.9f);
  EXPECT_TRUE(gm().InCameraView());
  RunSeconds(0.3f);
  EXPECT_FALSE(gm().InCameraView());
  EXPECT_FALSE(gm().hostageCamera->activeSelf());
  EXPECT_TRUE(Shown(ui().gameUI));
  // Of the 5.2 seconds run, the view holds the clock for five, so only about 0.2 may be added; the
  // range allows up to 0.22.
  EXPECT_NEAR(gm().currentTime, t + 0.1f, 0.12f);
  // The index belongs to a button that exists but has no hostage behind it, so no view may start.
  ui().OnHostageItem(3);  // no fourth hostage yet
  EXPECT_FALSE(gm().InCameraView());
}

TEST(DayAndNight, TheClockWrapsToZeroAndTheSunRisesAtSixAndSetsAtEighteen) {
  // Going past 24 gives exactly 0 and drops the excess 0.01, while landing on 24 itself, two lines
  // down, is kept as 24.
  EXPECT_FLOAT_EQ(DayAndNightCycle::Advance(23.99f, 1, 0.02f), 0);
  EXPECT_FLOAT_EQ(DayAndNightCycle::Advance(12, 2, 0.5f), 13);
  EXPECT_FLOAT_EQ(DayAndNightCycle::Advance(23.5f, 1, 0.5f), 24);
  // The pitch is 15 degrees an hour, less 90: 6 gives 0, level at sunrise, 12 gives 90, straight
  // down, and 18 gives 180, level the other way.
  EXPECT_FLOAT_EQ(DayAndNightCycle::SunPitch(0), -90);
  EXPECT_FLOAT_EQ(DayAndNightCycle::SunPitch(6), 0);
  EXPECT_FLOAT_EQ(DayAndNightCycle::SunPitch(12), 90);
  EXPECT_FLOAT_EQ(DayAndNightCycle::SunPitch(18), 180);
}

TEST_F(SurvivalTest, TheSunTurnsAndTheLightAndSkyFollowTheDay) {
  SeenGuide();
  LoadScene();
  DayAndNightCycle& day = *gm().dayAndNight;
  engine::Light& sun = *day.sun;
  struct Hour {
    float hours;
    engine::Vec3 travels;  // the way the sunlight goes
  };
  for (Hour h : {Hour{6, {0, 0, 1}}, Hour{12, {0, -1, 0}}, Hour{18, {0, 0, -1}}}) {
    day.timeOfDay = h.hours;
    // Apply sets the lights from timeOfDay at once, so no frame has to run and move the hour on.
    day.Apply();
    engine::Vec3 f = sun.transform().forward();
    EXPECT_LT(glm::length(f - h.travels), 0.05f) << h.hours << " h";
  }
  day.timeOfDay = 12;
  day.Apply();
  // Noon's values are copied out because the next Apply overwrites both the shared ambient colour
  // and the same sun light.
  engine::Color noon = engine::RenderSettings::ambientSkyColor;
  float noonSun = sun.color.r + sun.color.g + sun.color.b;
  day.timeOfDay = 0;
  day.Apply();
  engine::Color night = engine::RenderSettings::ambientSkyColor;
  EXPECT_LT(night.r + night.g + night.b, noon.r + noon.g + noon.b);
  EXPECT_LT(sun.color.r + sun.color.g + sun.color.b, 0.1f * noonSun);
  // Readable by night: the moon and the ambient light are not black.
  EXPECT_GT(day.moon->color.b, 0.5f);
  EXPECT_GT(night.b, 0.15f);
  // The day runs on by itself.
  day.timeOfDay = 23.9f;
  // Starts just short of midnight, so a small value at the end shows that the wrap also happens in
  // the running scene.
  RunSeconds(3);
  EXPECT_LT(day.timeOfDay, 1);
}

}  // namespace
}  // namespace survival_test
