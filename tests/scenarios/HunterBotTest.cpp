// The survival bot on the shipped "SurvivalMode" scene: it plays through touches alone, taps
// nothing before its reaction time, never slides faster than its skill allows, kills zombies,
// keeps an honest score, and continues a saved run only when asked.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/autoplay/HunterBot.h"
#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/save/SaveLoadSystem.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/SurvivalUI.h"
#include "tests/support/EngineFixture.h"

namespace {

using app::autoplay::HunterBot;
using app::autoplay::HunterConfig;
using engine::Input;
using engine::Time;

// The fixture serves both TEST_P and TEST_F; a TEST_F on it has no parameter, so it must not call
// GetParam().
class HunterBotTest : public testing_support::EngineTest,
                      public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    // Set before the base SetUp so that whatever it starts already sees a config directory that
    // does not exist, not the user's own.
    setenv("XDG_CONFIG_HOME", "/nonexistent/ironpost-tests", 1);
    EngineTest::SetUp();
    game::RegisterGameTypes();
    game::SaveLoadSystem::CreateInstanceAfterFirstScene();
  }
  void TearDown() override {
    // The log is printed before the base TearDown, while the fixture's state is still up.
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
    unsetenv("XDG_CONFIG_HOME");
  }
};

TEST_P(HunterBotTest, PlaysTheSurvivalModeLikeAPerson) {
  HunterConfig config;
  ASSERT_TRUE(app::autoplay::SkillNamed(GetParam(), config.skill));
  config.quitWhenDone = false;
  HunterBot bot(config);
  // Attached before the scene loads, so the bot is there from the scene's first frame.
  bot.Attach();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("SurvivalMode"));

  double guideSeenAt = -1, firstTouchAt = -1, lastFrameEnd = 0;
  float fastest = 0;  // pixels a finger slid in one frame
  // Both vectors are indexed by finger id, so only ids 0 and 1 are followed.
  std::vector<engine::Vec2> last(2, engine::Vec2(0, 0));
  std::vector<bool> wasDown(2, false);
  const float dt = 1.0f / 60;
  // 7200 frames of 1/60 s make two minutes of game time; nothing ends the loop early.
  for (int frame = 0; frame < 60 * 120; ++frame) {
    RunFrames(1, dt);
    // What the game saw this frame: the bot's touches from the end of the frame before.
    std::vector<bool> down(2, false);
    for (int i = 0; i < Input::touchCount(); ++i) {
      engine::Touch t = Input::GetTouch(i);
      if (t.fingerId < 0 || t.fingerId > 1 || t.phase == engine::TouchPhase::Ended) continue;
      size_t f = static_cast<size_t>(t.fingerId);
      down[f] = true;
      // A slide counts only if the finger was also down the frame before; otherwise a new press
      // far from the last one would look like a very fast drag.
      if (wasDown[f]) fastest = std::max(fastest, glm::length(t.position - last[f]));
      last[f] = t.position;
    }
    // The touch was made at the end of the previous frame, so it takes that frame's time; the
    // current time would make the reaction look one frame longer.
    if ((down[0] || down[1]) && firstTouchAt < 0) firstTouchAt = lastFrameEnd;
    wasDown = down;
    if (guideSeenAt < 0 && game::SurvivalUI::Instance && game::SurvivalUI::Instance->guidPanel &&
        game::SurvivalUI::Instance->guidPanel->activeInHierarchy())
      guideSeenAt = Time::unscaledTime;
    // Must stay last in the loop: the next pass reads it as the moment its touches were made.
    lastFrameEnd = Time::unscaledTime;
  }
  // The guide was up from the first frames; the first touch came a reaction time later.
  ASSERT_GE(guideSeenAt, 0);
  ASSERT_GE(firstTouchAt, 0);
  EXPECT_GE(firstTouchAt - guideSeenAt, config.skill.reaction - 1e-6);
  // dragSpeed is per second, so a speed of 1200, say, allows 20 pixels a frame, plus a little for
  // rounding.
  EXPECT_LE(fastest, config.skill.dragSpeed * dt + 0.01f);

  game::GameManagerSurvival* gm = game::GameManagerSurvival::Instance.get();
  ASSERT_TRUE(gm);
  EXPECT_FALSE(game::SaveLoadSystem::Instance()->Data->GetFirstTimeHunterMode());
  app::autoplay::HunterRecord r = bot.Record();
  EXPECT_GE(r.kills, 5) << "two minutes of play";
  EXPECT_EQ(r.kills, gm->totalKill);
  EXPECT_EQ(r.shots, game::PlayerManager::PlayerManagerInstance->shots());
  EXPECT_LE(r.hits, r.shots);
  // Holds the average at two hits or more per kill, so five kills need at least ten hits.
  EXPECT_GE(r.hits, 2 * r.kills);
  EXPECT_FALSE(r.continueOffered);
  EXPECT_GT(bot.RealtimeFactor(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skills, HunterBotTest, ::testing::Values("default", "novice"),
                         [](const auto& info) { return info.param; });

TEST_F(HunterBotTest, TakesTheSavedRunOnlyWhenAsked) {
  for (bool take : {false, true}) {
    SCOPED_TRACE(take ? "--continue" : "no --continue");
    // Written again on each pass, so the second does not depend on what the first run left in the
    // settings.
    engine::Settings::SetString(
        "GameData",
        R"({"firstTimeHunterMode":false,"isLoadData":true,"totalZombieKill":33,"totalZombieSpawn":4,)"
        R"("helth":1.5,"timeOfDay":14,"hostageSpawnIndex":[1,0,2],"playTime":300,)"
        R"("difficultyHostageValue":40,"difficultyZombieValue":35,"difficultySpeedValue":0.2,)"
        R"("difficultyHelecopterValue":2})");
    HunterConfig config;
    config.quitWhenDone = false;
    config.continueRun = take;
    HunterBot bot(config);
    bot.Attach();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("SurvivalMode"));
    if (!game::SaveLoadSystem::Instance()->IsLoaded()) game::SaveLoadSystem::CreateInstance();
    // Reads the GameData set above; the scene is then loaded a second time so that it starts with
    // the saved run in place.
    game::SaveLoadSystem::Instance()->LoadData();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("SurvivalMode"));
    RunSeconds(3);
    app::autoplay::HunterRecord r = bot.Record();
    EXPECT_TRUE(r.continueOffered);
    EXPECT_EQ(r.continued, take);
    // The saved run brings 33 kills, so a continued one starts there, while a new one could not
    // reach 33 in three seconds.
    EXPECT_EQ(game::GameManagerSurvival::Instance->totalKill >= 33, take);
  }
}

}  // namespace
