// The survival controller on the shipped scene: the first visit, new games and saved runs, the
// difficulty rules, saving after kills, game over and revive, and saved runs that cannot be
// played.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/Settings.h"
#include "game/save/SaveLoadSystem.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/HelecopterManager.h"
#include "tests/game/survival/SurvivalFixture.h"

namespace survival_test {
namespace {

using game::GameManagerSurvival;

// Closing the guide does the start button's work too: it clears the first-time flag, places one
// hostage and two walkers and gives a pool of 10, all within the one call, before a frame runs.
TEST_F(SurvivalTest, AFreshRecordShowsTheGuideWhoseCloseStartsTheFirstGame) {
  LoadScene();
  EXPECT_TRUE(Shown(ui().guidPanel));
  EXPECT_FALSE(Shown(ui().startPanel));
  EXPECT_FALSE(Shown(ui().gameUI));
  EXPECT_FALSE(gm().isTimeCount);
  EXPECT_TRUE(LivingZombies().empty());

  ui().OnGuidPanel();
  EXPECT_FALSE(Record().GetFirstTimeHunterMode());
  EXPECT_FALSE(Shown(ui().guidPanel));
  EXPECT_EQ(gm().hostagePoint.size(), 1u);
  EXPECT_EQ(gm().totalZombieSpawn, 2);
  EXPECT_FLOAT_EQ(gm().totalHit, 10);
  EXPECT_FLOAT_EQ(gm().HealthFraction(), 1);
  EXPECT_FLOAT_EQ(ui().healthShown(), 1);
  auto zombies = LivingZombies();
  ASSERT_EQ(zombies.size(), 2u);
  for (auto* z : zombies) EXPECT_EQ(z->gameObject()->name, "ZombieWalker");
  // The new hostage's view first: the clock stands for its five seconds.
  EXPECT_TRUE(gm().InCameraView());
  EXPECT_FALSE(gm().isTimeCount);
  // A little over the five seconds of the view, so that the clock and the HUD are back.
  RunSeconds(5.2f);
  EXPECT_FALSE(gm().InCameraView());
  EXPECT_TRUE(gm().isTimeCount);
  EXPECT_TRUE(Shown(ui().gameUI));
}

TEST_F(SurvivalTest, TheSceneOffersTheStartPanelOrTheSavedRun) {
  SeenGuide();
  LoadScene();
  EXPECT_TRUE(Shown(ui().startPanel));
  EXPECT_FALSE(Shown(ui().loadLastSavePanel));
  StartNewGame();
  ASSERT_FALSE(LivingZombies().empty());
  // This one kill is what the load panel must show after the reload, as the text "1".
  LivingZombies()[0]->ZombieDeath();
  EXPECT_EQ(gm().totalKill, 1);

  SaveAndReload();
  EXPECT_TRUE(Shown(ui().loadLastSavePanel));
  EXPECT_FALSE(Shown(ui().startPanel));
  EXPECT_EQ(ui().savedKillText->text, "1");
}

// A bite adds 0.1, so a pool of 10 takes 100 bites and a pool of 20 takes 200. As 0.1 has no exact
// float form, the rounding of the long sum decides which bite ends the run; the test pins it to
// the last one, with the run still alive one bite earlier.
TEST_F(SurvivalTest, DamageIsSummedInSinglePrecisionSoTheHundredthBiteOfAHostageEndsTheRun) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  for (int hostages : {1, 2}) {
    if (hostages == 2) {
      gm().totalKill = 10;
      gm().SetDifficulty();
      ASSERT_EQ(gm().hostagePoint.size(), 2u);
    }
    // Each round counts its bites from zero, whatever damage the round before left.
    gm().currentHit = 0;
    game::zombieManager* z = LivingZombies().at(0);
    for (int bite = 1; bite < hostages * 100; ++bite) z->DamageHostage();
    EXPECT_FALSE(gm().IsOver()) << hostages << " hostages";
    z->DamageHostage();
    EXPECT_TRUE(gm().IsOver()) << hostages << " hostages";
    EXPECT_TRUE(Shown(ui().gameOverPanel));
    // RevivePlayer is called directly because the loop brings the run back twice, and Revive
    // grants that only once per run.
    gm().RevivePlayer();
    EXPECT_FALSE(Shown(ui().gameOverPanel));
  }
}

// Damage is kept as an amount, not a share: 5 of 10 is half health, and the same 5 of 20 leaves
// 0.75. The bar holds its old 0.5 until something redraws it.
TEST_F(SurvivalTest, TheSecondHostageAtTenKillsDoublesThePoolAndTheBarShowsItAtItsNextRedraw) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  gm().currentHit = 5;
  // Draws the bar at 0.5 first, so the later check can tell a stale bar from a fresh one.
  ui().SetUIData();
  EXPECT_FLOAT_EQ(gm().HealthFraction(), 0.5f);
  // One kill short of the step, to show that the threshold is ten and not below.
  gm().totalKill = 9;
  gm().SetDifficulty();
  EXPECT_EQ(gm().hostagePoint.size(), 1u);
  gm().totalKill = 10;
  gm().SetDifficulty();
  EXPECT_EQ(gm().hostagePoint.size(), 2u);
  EXPECT_FLOAT_EQ(gm().HealthFraction(), 0.75f);
  EXPECT_FLOAT_EQ(ui().healthShown(), 0.5f);
  // Shown on the HUD (which the new hostage's view hides for now).
  EXPECT_TRUE(ui().hostageButton[1]->activeSelf());
  EXPECT_FALSE(ui().hostageButton[2]->activeSelf());
  // The bite takes the damage from 5 to 5.1 and causes the redraw: (20 - 5.1) / 20 = 0.745.
  LivingZombies().at(0)->DamageHostage();
  RunFrames(12);
  EXPECT_NEAR(ui().healthShown(), (20 - 5.1f) / 20, 1e-4f);
}

// Both steps move on by 15 kills. Hostages start at 10 and stop at four in all; zombies start at
// two with the first step at 5, and ten steps bring them to the limit of 12.
TEST_F(SurvivalTest, HostagesAndZombiesComeAtTheirKillCountsAndNeverPastTheLastStep) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  std::vector<int> hostageAt, zombieAt;
  for (int k = 0; k <= 200; ++k) {
    // The counts are taken before the call, so growth is put down to exactly this kill count.
    size_t hostages = gm().hostagePoint.size();
    int zombies = gm().totalZombieSpawn;
    gm().totalKill = k;
    gm().SetDifficulty();
    if (gm().hostagePoint.size() > hostages) hostageAt.push_back(k);
    if (gm().totalZombieSpawn > zombies) zombieAt.push_back(k);
  }
  EXPECT_EQ(hostageAt, (std::vector<int>{10, 25, 40}));
  EXPECT_EQ(gm().hostagePoint.size(), 4u);
  // The step at 55 found the limit and still moved on; none later.
  EXPECT_EQ(gm().difficultyHostage, 70);
  EXPECT_EQ(zombieAt, (std::vector<int>{5, 20, 35, 50, 65, 80, 95, 110, 125, 140}));
  EXPECT_EQ(gm().totalZombieSpawn, GameManagerSurvival::kMaxZombies);
  EXPECT_NEAR(gm().difficultySpeed, 1.0f, 1e-5f);
  // Four hostages at 10 each.
  EXPECT_FLOAT_EQ(gm().totalHit, 40);
  RunFrames(2);
  EXPECT_EQ(LivingZombies().size(), 12u);
}

TEST_F(SurvivalTest, TheHelicopterComesAtHalfHealthAndItsNextChanceWaitsForTenMoreKills) {
  struct Case {
    int kills;
    float damage;  // of the pool of 10
    bool comes;
    float next;
  };
  for (const Case& c : {Case{2, 5, true, 12}, Case{37, 5, true, 42}, Case{2, 4.9f, false, 2},
                        Case{1, 9, false, 2}}) {
    SCOPED_TRACE(c.kills);
    SeenGuide();
    LoadScene();
    StartNewGame();
    gm().currentHit = c.damage;
    gm().totalKill = c.kills;
    // Runs are compared as a difference, so only the call below is counted.
    int before = game::HelecopterManager::Instance->runs();
    // Only the helicopter's rule: the hostage and zombie steps are past.
    gm().difficultyHostage = 1000;
    // At 37 kills a hostage step would raise the pool to 20, and 5 damage would then be a quarter
    // of it instead of half.
    gm().difficultyZombie = 1000;
    gm().SetDifficulty();
    EXPECT_EQ(game::HelecopterManager::Instance->runs() - before, c.comes ? 1 : 0);
    EXPECT_FLOAT_EQ(gm().difficultyHelecopter, c.next);
  }
}

// One SetDifficulty call takes at most one step of each kind, so kills 24 and 25 are applied
// separately. They move the hostage count 10, 25, 40 and the zombie count 5, 20, 35, which are the
// next steps expected after the reload.
TEST_F(SurvivalTest, EveryKillSavesTheRunAndAContinuedRunComesBackAsItWas) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  gm().totalKill = 24;
  gm().SetDifficulty();  // the third zombie and the second hostage
  gm().totalKill = 25;
  gm().SetDifficulty();  // the third hostage
  RunSeconds(6);
  gm().currentHit = 3.3f;
  gm().dayAndNight->timeOfDay = 17.25f;
  // The kill itself is the save moment: kills go from 25 to 26, and the damage and time of day set
  // just above must already be in the stored record, with no explicit save.
  LivingZombies().at(0)->ZombieDeath();

  nlohmann::json stored = nlohmann::json::parse(Stored());
  EXPECT_TRUE(stored["isLoadData"]);
  EXPECT_EQ(stored["totalZombieKill"], 26);
  // Copies of the live run, since the reload replaces the controller they are read from.
  std::vector<int> hostages = gm().hostageIndex;
  std::vector<engine::Vec3> places;
  for (auto& h : gm().hostagePoint) places.push_back(h->position());
  float time = gm().currentTime;
  int spawns = gm().totalZombieSpawn;
  float speed = gm().difficultySpeed;

  SaveAndReload();
  ASSERT_TRUE(Shown(ui().loadLastSavePanel));
  ui().OnCountinueToPlayButton();
  // Compared before any frame runs, because the clock moves on again with the first one.
  EXPECT_FLOAT_EQ(gm().currentTime, time);
  RunFrames(2);
  EXPECT_EQ(gm().totalKill, 26);
  EXPECT_FLOAT_EQ(gm().currentHit, 3.3f);
  // The tolerance covers the two frames by which the day has moved on.
  EXPECT_NEAR(gm().dayAndNight->timeOfDay, 17.25f, 0.01f);
  EXPECT_EQ(gm().totalZombieSpawn, spawns);
  EXPECT_EQ(LivingZombies().size(), static_cast<size_t>(spawns));
  EXPECT_FLOAT_EQ(gm().difficultySpeed, speed);
  EXPECT_EQ(gm().difficultyHostage, 40);
  EXPECT_EQ(gm().difficultyZombie, 35);
  EXPECT_EQ(gm().hostageIndex, hostages);
  ASSERT_EQ(gm().hostagePoint.size(), places.size());
  for (size_t i = 0; i < places.size(); ++i)
    EXPECT_LT(glm::length(gm().hostagePoint[i]->position() - places[i]), 1e-3f);
  EXPECT_FALSE(gm().InCameraView());  // no hostage views on a continued run
  EXPECT_TRUE(gm().isTimeCount);
  EXPECT_EQ(ui().totalKillText->text, "26");
  // Three hostages make the pool 30.
  EXPECT_NEAR(ui().healthShown(), (30 - 3.3f) / 30, 1e-5f);
}

TEST_F(SurvivalTest, AfterAGameOverNoRunIsOfferedAndAfterARevivePlayItIsOfferedAgain) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  LivingZombies().at(0)->ZombieDeath();
  // Past the pool of 10. Setting the damage alone changes nothing; SetFillHealth is the call that
  // finds the run over.
  gm().currentHit = 10.5f;
  ui().SetFillHealth();
  ASSERT_TRUE(gm().IsOver());
  // Stored at once, not at the next save moment.
  EXPECT_FALSE(nlohmann::json::parse(Stored())["isLoadData"]);
  LoadScene();
  EXPECT_TRUE(Shown(ui().startPanel));
  EXPECT_FALSE(Shown(ui().loadLastSavePanel));

  StartNewGame();
  LivingZombies().at(0)->ZombieDeath();
  gm().currentHit = 10.5f;
  ui().SetFillHealth();
  ASSERT_TRUE(gm().IsOver());
  // The revive has to undo the stored ending as well as the damage, or a player who leaves after
  // it would find no run to continue.
  gm().Revive();
  EXPECT_FALSE(gm().IsOver());
  EXPECT_FLOAT_EQ(gm().currentHit, 0);
  EXPECT_TRUE(gm().isReviving);
  EXPECT_TRUE(nlohmann::json::parse(Stored())["isLoadData"]);
  LoadScene();
  EXPECT_TRUE(Shown(ui().loadLastSavePanel));
}

// A reward can arrive when the run is not over. It must then leave the damage at 4 and isReviving
// unset, and only write a log line.
TEST_F(SurvivalTest, ALateReviveRewardDoesNotHealALiveRun) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  gm().currentHit = 4;
  gm().Revive();
  EXPECT_FLOAT_EQ(gm().currentHit, 4);
  EXPECT_FALSE(gm().isReviving);
  EXPECT_TRUE(log.Contains("no lost run to revive"));
}

// The corrupt slot that holds a kept record, or "" when none does.
std::string SlotHolding(const std::string& value) {
  for (int slot = 1; slot <= game::SaveLoadSystem::kCorruptKept; ++slot) {
    std::string key = game::SaveLoadSystem::CorruptKey(slot);
    // The key is checked first, so that an absent slot is never taken for one holding an equal
    // text.
    if (engine::Settings::HasKey(key) && engine::Settings::GetString(key) == value) return key;
  }
  return "";
}

// Each case starts from one consistent record and spoils a single field, so the reason in the log
// must name that field. Refusing a run has to drop only the run: the coins stay, the raw text goes
// to a corrupt slot and a new game can start.
TEST_F(SurvivalTest, ASavedRunThatCannotBePlayedStartsANewRunAndIsKeptAside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(game::GameData&)> spoil;
    const char* says;
  };
  std::vector<Case> cases = {
      {"negative kills", [](game::GameData& g) { g.SetTotalZombieKill(-3); }, "negative kills"},
      {"hostage index past the places",
       [](game::GameData& g) {
         // Index 2 is accepted and 5 is the one named; the check with six places in the next test
         // but one takes 5 as valid.
         g.SetHostageSpawnIndex({2, 5});
       },
       "hostage index 5"},
      {"hostage index below zero", [](game::GameData& g) { g.SetHostageSpawnIndex({-1}); },
       "hostage index -1"},
      {"five hostages",
       [](game::GameData& g) {
         // Every index is in range, so the refusal is for the count, one above the limit of four.
         g.SetHostageSpawnIndex({0, 0, 0, 0, 0});
       },
       "5 hostages"},
      {"no hostage", [](game::GameData& g) { g.SetHostageSpawnIndex({}); }, "0 hostages"},
      {"time of day NaN", [nan](game::GameData& g) { g.SetDayTime(nan); }, "time of day"},
      {"time of day past 24", [](game::GameData& g) { g.SetDayTime(30); }, "time of day"},
      {"a horde of zombies", [](game::GameData& g) { g.SetTotalZombieSpawn(5000); },
       "zombie count"},
      {"damage past the pool", [](game::GameData& g) { g.SetHealth(25); }, "damage"},
  };
  std::vector<std::string> refused;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeenGuide();
    // These values agree with the difficulty rules at 12 kills: the step at 5 gave the third
    // zombie and moved on to 20, and the step at 10 gave the second hostage and moved on to 25.
    game::GameData& g = Record();
    g.SetCoin(777);
    g.SetIsLoadData(true);
    g.SetTotalZombieKill(12);
    g.SetTotalZombieSpawn(3);
    g.SetHealth(2);
    g.SetDayTime(11);
    g.SetPlayTime(90);
    // Two hostages make a pool of 20, which is why damage 25 in the last case is too much.
    g.SetHostageSpawnIndex({1, 3});
    g.SetDifficultyHostageValue(25);
    g.SetDifficultyZomvbieValue(20);
    g.SetDifficultySpeedValue(0.1f);
    g.SetDifficultyHelecopterValue(2);
    // Applied last, or the good values would overwrite the spoiled one.
    c.spoil(g);
    game::SaveLoadSystem::Instance()->SaveData();
    // Read before the scene loads, because the refusal rewrites the stored record and the slot
    // must hold the text as it was.
    std::string bad = Stored();
    refused.push_back(bad);
    // Cleared so that the count of one below belongs to this case alone.
    log.Clear();
    LoadScene();
    EXPECT_TRUE(Shown(ui().startPanel));
    EXPECT_FALSE(Shown(ui().loadLastSavePanel));
    EXPECT_TRUE(gm().refusedSavedRun());
    EXPECT_EQ(log.Count("cannot be played"), 1);
    EXPECT_TRUE(log.Contains(c.says)) << "no log line naming " << c.says;
    // Each refused record keeps its own slot, named in the log line.
    std::string kept = SlotHolding(bad);
    EXPECT_FALSE(kept.empty());
    EXPECT_TRUE(log.Contains("under \"" + kept + "\"")) << kept;
    // The rest of the record stays; the run is gone from what is stored too.
    EXPECT_EQ(Record().GetCoin(), 777);
    nlohmann::json stored = nlohmann::json::parse(Stored());
    EXPECT_FALSE(stored["isLoadData"]);
    EXPECT_EQ(stored["totalZombieKill"], 0);
    StartNewGame();
    EXPECT_EQ(gm().hostagePoint.size(), 1u);
  }
  // More refused runs than slots: the same bound as unreadable records, the oldest gone and
  // the newest in the last slot.
  const int kept = game::SaveLoadSystem::kCorruptKept;
  // Without more refusals than slots, the checks below would say nothing about dropping the
  // oldest.
  ASSERT_GT(static_cast<int>(refused.size()), kept);
  EXPECT_EQ(SlotHolding(refused.back()), game::SaveLoadSystem::CorruptKey(kept));
  EXPECT_EQ(SlotHolding(refused.front()), "");
  EXPECT_FALSE(engine::Settings::HasKey(game::SaveLoadSystem::CorruptKey(kept + 1)));
}

TEST_F(SurvivalTest, AStoredRecordThatDoesNotReadStartsAfreshAndIsKeptAside) {
  // Not JSON at all, and JSON cannot hold a NaN time of day: both unreadable.
  for (const char* text :
       {"{not json", R"({"isLoadData":true,"timeOfDay":NaN,"totalZombieKill":4})"}) {
    SCOPED_TRACE(text);
    engine::Settings::SetString(game::SaveLoadSystem::GAME_DATA_KEY, text);
    // The text was written behind the save system's back; loading it here replaces the record
    // still held in memory.
    game::SaveLoadSystem::Instance()->LoadData();
    LoadScene();
    EXPECT_TRUE(Shown(ui().guidPanel));
    EXPECT_FALSE(SlotHolding(text).empty());
    ui().OnGuidPanel();
    EXPECT_EQ(gm().hostagePoint.size(), 1u);
    EXPECT_EQ(gm().totalKill, 0);
  }
}

// All fields fit 60 kills: hostage steps at 10, 25 and 40 give four, and the step at 55 only moves
// on to 70; zombie steps at 5, 20, 35 and 50 give six, with 65 next. Damage 12.5 is within the
// pool of 40.
TEST_F(SurvivalTest, AGoodSavedRunPassesTheCheck) {
  game::GameData g;
  g.SetIsLoadData(true);
  g.SetTotalZombieKill(60);
  g.SetTotalZombieSpawn(6);
  g.SetHealth(12.5f);
  g.SetDayTime(23.5f);
  g.SetPlayTime(600);
  g.SetHostageSpawnIndex({5, 4, 3, 2});
  g.SetDifficultyHostageValue(70);
  g.SetDifficultyZomvbieValue(65);
  g.SetDifficultySpeedValue(0.4f);
  g.SetDifficultyHelecopterValue(62);
  // An empty answer means the run can be played; otherwise it is the reason. Index 5 needs six
  // places.
  EXPECT_EQ(GameManagerSurvival::CheckSavedRun(g, 6), "");
  // One place fewer in the scene: the first hostage's place is gone.
  EXPECT_NE(GameManagerSurvival::CheckSavedRun(g, 5), "");
}

// Seconds are cut, not rounded: 125.7 is two minutes and 5.7 seconds, and 3599.9 must not turn
// into 60:00. Minutes run on past 59, as there is no hours field.
TEST(SurvivalClock, RunTimeReadsAsMinutesAndTwoDigitSeconds) {
  EXPECT_EQ(GameManagerSurvival::ChangeFloatToTimeString(125.7f), "2:05");
  EXPECT_EQ(GameManagerSurvival::ChangeFloatToTimeString(0), "0:00");
  EXPECT_EQ(GameManagerSurvival::ChangeFloatToTimeString(3599.9f), "59:59");
  EXPECT_EQ(GameManagerSurvival::ChangeFloatToTimeString(3600), "60:00");
}

}  // namespace
}  // namespace survival_test
