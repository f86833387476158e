// The campaign bot on the shipped "LevelMode" scene: it plays a level to its end through touches
// alone, taps nothing before its reaction time, never slides faster than its skill allows, and
// keeps an honest score.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>

#include "app/autoplay/CampaignBot.h"
#include "app/autoplay/Eyes.h"
#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/UIManager.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AnalyticsLog.h"
#include "tests/support/EngineFixture.h"

namespace {

using app::autoplay::CampaignBot;
using app::autoplay::CampaignConfig;
using engine::Input;
using engine::Time;

class CampaignBotTest : public testing_support::EngineTest,
                        public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    game::SaveLoadSystem::CreateInstanceAfterFirstScene();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
  }
};

TEST_P(CampaignBotTest, PlaysALevelToItsEndLikeAPerson) {
  CampaignConfig config;
  ASSERT_TRUE(app::autoplay::SkillNamed(GetParam(), config.skill));
  config.firstLevel = config.lastLevel = 1;
  config.quitWhenDone = false;
  CampaignBot bot(config);
  bot.Prepare();
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel"), 1);
  bot.Attach();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));

  app::autoplay::Eyes eyes;
  double playSeenAt = -1, firstTouchAt = -1, lastFrameEnd = 0;
  float fastestSlide = 0;
  engine::Vec2 lastTouch{0, 0};
  bool wasDown = false;
  const float dt = 1.0f / 60;
  for (int frame = 0; frame < 60 * 400 && !bot.done(); ++frame) {
    RunFrames(1, dt);
    // What the game saw this frame: the bot's input from the end of the frame before.
    bool down = Input::touchCount() > 0 && Input::GetTouch(0).phase != engine::TouchPhase::Ended;
    if (down && firstTouchAt < 0) firstTouchAt = lastFrameEnd;
    if (down && wasDown)
      fastestSlide = std::max(fastestSlide, glm::length(Input::GetTouch(0).position - lastTouch));
    if (down) lastTouch = Input::GetTouch(0).position;
    wasDown = down;
    if (playSeenAt < 0) {
      app::autoplay::Sight s = eyes.Look(Time::unscaledTime);
      if (const auto* b = s.Button("play"); b && b->tappable) playSeenAt = Time::unscaledTime;
    }
    lastFrameEnd = Time::unscaledTime;
  }
  ASSERT_TRUE(bot.done()) << "the level neither ended nor hit its cap";

  // The start menu was there from the first frames; the first touch came a reaction time later.
  ASSERT_GE(playSeenAt, 0) << "the play control was never on screen";
  ASSERT_GE(firstTouchAt, 0);
  EXPECT_GE(firstTouchAt - playSeenAt, config.skill.reaction - 1e-6);
  EXPECT_LE(fastestSlide, config.skill.dragSpeed * dt + 1e-2f);

  ASSERT_EQ(bot.records().size(), 1u);
  const auto& r = bot.records().front();
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.playedLevel, 1);
  EXPECT_TRUE(r.result == "win" || r.result == "lose") << r.result;
  EXPECT_TRUE(r.note.empty()) << r.note;  // ended by the game, not by the cap
  EXPECT_GT(r.seconds, 5);
  EXPECT_GT(r.frames, 300);
  EXPECT_GT(r.shots, 0);
  EXPECT_GT(r.hits, 0);
  EXPECT_LE(r.hits, r.shots);
  EXPECT_GE(r.stars, r.result == "win" ? 1 : 0);
  EXPECT_LE(r.stars, r.result == "win" ? 3 : 0);
  EXPECT_TRUE(log.Contains("autoplay: level 1 " + r.result));
}

// A level that runs past the cap is lost with a log line and the bot goes on to the next one,
// which it points the saved progress at first: the run always ends.
TEST_F(CampaignBotTest, ALevelPastTheCapIsLostAndTheRunGoesOn) {
  CampaignConfig config;
  config.firstLevel = 4;
  config.lastLevel = 5;
  config.levelCap = 3;  // game seconds: far too short to finish
  config.quitWhenDone = false;
  CampaignBot bot(config);
  bot.Prepare();
  bot.Attach();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  for (int frame = 0; frame < 60 * 120 && !bot.done(); ++frame) RunFrames(1);
  ASSERT_TRUE(bot.done());
  ASSERT_EQ(bot.records().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const auto& r = bot.records()[i];
    EXPECT_EQ(r.level, 4 + i);
    EXPECT_EQ(r.playedLevel, 4 + i) << "the scene did not play the level asked for";
    EXPECT_EQ(r.result, "lose");
    EXPECT_EQ(r.note, "time cap");
    EXPECT_EQ(r.stars, 0);
    EXPECT_NEAR(r.seconds, 3, 0.1);
  }
  EXPECT_EQ(log.Count("counted as lost"), 2);
}

// A level that ends with no result screen to tap (the HUD is gone) is not waited on forever.
TEST_F(CampaignBotTest, AResultScreenWithNoWayOnIsLeftAfterAWhile) {
  CampaignConfig config;
  config.firstLevel = config.lastLevel = 3;
  config.quitWhenDone = false;
  CampaignBot bot(config);
  bot.Prepare();
  bot.Attach();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  game::GameManager* gm = game::GameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  // Once the bot has started the level, the screen goes and the player dies.
  for (int i = 0; i < 600 && gm->currentGameState == game::GameManager::GAME_STATE::READY; ++i)
    RunFrames(1);
  ASSERT_NE(gm->currentGameState, game::GameManager::GAME_STATE::READY);
  double lostAt = engine::Time::time;
  ASSERT_TRUE(game::UIManager::Instance);
  game::UIManager::Instance->gameObject()->SetActive(false);
  gm->GameOver();
  for (int frame = 0; frame < 60 * 90 && !bot.done(); ++frame) RunFrames(1);
  ASSERT_TRUE(bot.done());
  ASSERT_EQ(bot.records().size(), 1u);
  EXPECT_EQ(bot.records()[0].result, "lose");
  EXPECT_EQ(bot.records()[0].note, "stuck on the result screen");
  EXPECT_NEAR(bot.records()[0].seconds, lostAt, 0.1) << "the level ended at the loss, not later";
  EXPECT_TRUE(log.Contains("offered no way on"));
}

// Before a level the bot opens the shop from the start menu, buys the next gun its coins run to,
// carries it, and fights with the strongest gun it carries; with all four slots taken, the
// weakest goes back.
class CampaignBotShopTest : public CampaignBotTest {
 protected:
  // One level played by the default bot with these coins and settings; returns its record.
  app::autoplay::LevelRecord Play(int level, int coins, const std::map<std::string, int>& keys) {
    game::SaveLoadSystem::CreateInstance();
    game::SaveLoadSystem::Instance()->Data->SetCoin(coins);
    for (const auto& [k, v] : keys) engine::Settings::SetInt(k, v);
    CampaignConfig config;
    config.firstLevel = config.lastLevel = level;
    config.quitWhenDone = false;
    CampaignBot bot(config);
    bot.Prepare();
    bot.Attach();
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
    for (int frame = 0; frame < 60 * 400 && !bot.done(); ++frame) RunFrames(1);
    EXPECT_TRUE(bot.done());
    EXPECT_EQ(bot.records().size(), 1u);
    return bot.records().empty() ? app::autoplay::LevelRecord{} : bot.records()[0];
  }
  static std::vector<int> Slots() {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(engine::Settings::GetInt("Slot" + std::to_string(i)));
    return out;
  }
};

TEST_F(CampaignBotShopTest, BuysTheNextGunItCanAffordCarriesItAndFightsWithIt) {
  app::autoplay::LevelRecord r = Play(1, 260, {});
  EXPECT_EQ(r.result, "win");
  EXPECT_EQ(r.gunsBought, 1);
  EXPECT_EQ(r.shopSpent, 200);
  EXPECT_EQ(engine::Settings::GetInt("Gun1"), 1);
  EXPECT_EQ(engine::Settings::GetInt("GunEquip1"), 1);
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(r.gun, 1) << "it should fight with the gun it bought";
  int bought = 0;
  for (const auto& e : game::AnalyticsLog::Events())
    if (e.name == "Buy Gun" && e.parameterName == "1") ++bought;
  EXPECT_EQ(bought, 1);
  // The shop was opened and left through the screen: the level then played.
  EXPECT_TRUE(log.Contains("Slot1/1"));
}

TEST_F(CampaignBotShopTest, WithFourGunsCarriedTheWeakestGoesBackForTheNewOne) {
  app::autoplay::LevelRecord r = Play(2, 700,
                                      {{"Gun1", 1},
                                       {"Gun2", 1},
                                       {"Gun3", 1},
                                       {"GunEquip1", 1},
                                       {"GunEquip2", 1},
                                       {"GunEquip3", 1},
                                       {"Slot1", 1},
                                       {"Slot2", 2},
                                       {"Slot3", 3}});
  EXPECT_EQ(r.gunsBought, 1);
  EXPECT_EQ(engine::Settings::GetInt("Gun4"), 1);
  EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(engine::Settings::GetInt("GunEquip1"), 0);
}

TEST_F(CampaignBotShopTest, ShortOfTheNextGunItLeavesTheShopAndPlays) {
  app::autoplay::LevelRecord r = Play(1, 120, {});
  EXPECT_EQ(r.result, "win");
  EXPECT_EQ(r.gunsBought, 0);
  EXPECT_EQ(engine::Settings::GetInt("Gun1"), 0);
  EXPECT_EQ(r.gun, 0);
}

INSTANTIATE_TEST_SUITE_P(Skills, CampaignBotTest, ::testing::Values("default", "novice"),
                         [](const auto& info) { return info.param; });

}  // namespace
