// The level controller in a small campaign scene: start sequence, timer and stars, input by
// level type, damage through the hat and shield, the win and lose sequences and the saved
// progress they leave.
#include <gtest/gtest.h>

#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/SupplyManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/StartPlugin.h"
#include "tests/game/campaign/CampaignScene.h"

using game::CameraBehaviour;
using game::GameLevelData;
using game::GameManager;
using testing_support::LevelSpec;
using testing_support::PathNode;
using GS = GameManager::GAME_STATE;
using LT = GameLevelData::LevelType;
using CS = CameraBehaviour::CAMERA_STATE;

namespace {

class LevelFlowTest : public testing_support::CampaignSceneTest {
 protected:
  // One segment of two waves, one enemy each; a two-node path.
  void StartRun(LT type = LT::PLAYER_RUN) {
    // A boss level starts with its boss.
    auto first = type == LT::PLAYER_BOSS ? game::EnemyBase::ENEMY_TYPE::Boss0
                                         : game::EnemyBase::ENEMY_TYPE::Soldier;
    // The second wave is a soldier in a boss level too; only the first enemy changes with the
    // type.
    StartScene({.type = type, .segments = {{{.enemies = 1, .type = first}, {.enemies = 1}}}},
               {{{0, 3}, {0, 6}}});
    ASSERT_TRUE(gm().levelData);
  }
  // A full-screen picture under the pointer.
  void CoverScreenWithUi() {
    engine::Object* canvas = engine::Object::Create("Overlay");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Object* pic = engine::Object::Create("Panel", &canvas->transform);
    engine::ui::RectTransform::Of(pic)->Stretch();
    pic->AddComponent<engine::ui::UiImage>();
    engine::InputInjector::PointerMove(engine::Input::screenSize() * 0.5f);
    RunFrames(1);
  }
};

struct TimeText {
  float seconds;
  const char* text;
};

// Seconds are cut, not rounded: 125.7 is 2 minutes and 5.7 seconds and gives 2:05, and 59.99 stays
// 0:59 instead of turning into 1:00. Minutes get no leading zero, so 600 is 10:00 and 9.5 is 0:09.
TEST(TimerText, MinutesAndTwoDigitSeconds) {
  const TimeText cases[] = {{125.7f, "2:05"}, {59.99f, "0:59"}, {600, "10:00"},
                            {65, "1:05"},     {9.5f, "0:09"},   {0, "0:00"}};
  for (const auto& c : cases)
    EXPECT_EQ(GameManager::ChangeFloatToTimeString(c.seconds), c.text) << c.seconds;
}

TEST_F(LevelFlowTest, LevelStartBuildsLevelOneAndWaitsInReady) {
  StartRun();
  EXPECT_EQ(gm().currentGameState, GS::READY);
  EXPECT_EQ(gm().currentLevel, 1);
  EXPECT_FLOAT_EQ(gm().timeCounter, 90);
  // A star lasts a third of the level time: 90 / 3 = 30 seconds.
  EXPECT_FLOAT_EQ(gm().starTimeValue, 30);
  EXPECT_FLOAT_EQ(gm().currentStarValue, 30);
  EXPECT_EQ(menu().timerText->text, "1:30");
  EXPECT_FLOAT_EQ(gm().playerHPMax, 100);
  EXPECT_FLOAT_EQ(gm().currentPlayerHP, 100);
  EXPECT_FLOAT_EQ(gm().currentHat, 25);
  EXPECT_FLOAT_EQ(gm().currentShield, 50);
  EXPECT_FALSE(gm().isTimeCount);
  ASSERT_TRUE(gm().player);
  EXPECT_EQ(gm().player->gameObject(), Find("Hero"));
  EXPECT_TRUE(gm().supplyManager);
  EXPECT_EQ(cam().player.get(), &Find("Hero")->transform);
  EXPECT_EQ(rig().cameraState, CS::Ready);
  EXPECT_EQ(cam().transform().position(), testing_support::kReadyAnchor);
  EXPECT_TRUE(Find("StartMenu"));
  EXPECT_EQ(level().enemyControlList.size(), 1u);
  RunSeconds(3);
  EXPECT_FLOAT_EQ(gm().timeCounter, 90);  // nothing counts before the first cover
}

// Settings ask for level 4, but levels/Level1 is the template written here. The controller logs
// the failed build and loads level 1, and currentLevel has to follow the level really loaded.
TEST_F(LevelFlowTest, AnUnbuildableLevelFallsBackToLevelOne) {
  WriteTemplate("levels/Level1",
                testing_support::CampaignLevel({.segments = {{{.enemies = 1}}}}, {{{0, 3}}}));
  engine::Settings::SetInt("LastLevel", 4);
  engine::Settings::SetInt("CurrentLevel", 4);
  LoadScene();
  EXPECT_TRUE(log.Contains("'levels/Level4' could not be built"));
  ASSERT_TRUE(gm().levelData);
  EXPECT_EQ(gm().LoadedLevel(), 1);
  EXPECT_EQ(gm().currentLevel, 1);
  EXPECT_EQ(gm().currentGameState, GS::READY);
}

TEST_F(LevelFlowTest, StarsRunOutOneThirdOfTheTimeEach) {
  StartRun();
  gm().currentGameState = GS::COVER;
  gm().isTimeCount = true;
  RunSeconds(29.5f);
  EXPECT_EQ(gm().totalStarGet, 3);
  EXPECT_NEAR(menu().starInGame[2].starFillImage->fillAmount, 0.5f / 30, 0.002f);
  RunSeconds(1);
  EXPECT_EQ(gm().totalStarGet, 2);
  EXPECT_EQ(gm().starIndex, 1);
  EXPECT_EQ(menu().timerText->text, "0:59");
  RunSeconds(30);
  EXPECT_EQ(gm().totalStarGet, 1);
  EXPECT_EQ(gm().starIndex, 0);
  RunSeconds(29);
  EXPECT_EQ(gm().currentGameState, GS::COVER);
  RunSeconds(1.1f);
  // The last star runs out with the timer, which ends the level.
  EXPECT_LE(gm().totalStarGet, 1);
  EXPECT_EQ(gm().currentGameState, GS::DEAD);
  EXPECT_FALSE(gm().isTimeCount);
  EXPECT_EQ(menu().timerText->text, "0:00");
}

// 29 seconds is just short of the first star's 30. GameWin stops the clock, so the 5 seconds after
// it must cost neither time nor a star, though together they would pass the mark.
TEST_F(LevelFlowTest, AWinInTheFirstThirdKeepsAllThreeStars) {
  StartRun();
  gm().isTimeCount = true;
  RunSeconds(29);
  gm().GameWin();
  float left = gm().timeCounter;
  RunSeconds(5);
  EXPECT_EQ(gm().totalStarGet, 3);
  EXPECT_FLOAT_EQ(gm().timeCounter, left);
}

TEST_F(LevelFlowTest, TheTimerStandsStillWhileThePointerIsOverTheInterface) {
  StartRun();
  gm().isTimeCount = true;
  RunSeconds(1);
  // Read before the panel appears, because the frame run inside CoverScreenWithUi must not count
  // either.
  float before = gm().timeCounter;
  CoverScreenWithUi();
  RunSeconds(2);
  EXPECT_FLOAT_EQ(gm().timeCounter, before);
  EXPECT_NEAR(gm().currentStarValue, 30 - (90 - before), 1e-3f);
}

// From 20.5, 0.4 seconds leave 20.1, above the limit, and 0.2 more leave 19.9, below it.
TEST_F(LevelFlowTest, UnderTwentySecondsTheTimerTurnsRedAndPulsesForGood) {
  StartRun();
  gm().isTimeCount = true;
  gm().timeCounter = 20.5f;
  RunSeconds(0.4f);
  EXPECT_FALSE(gm().isScale);
  RunSeconds(0.2f);
  EXPECT_TRUE(gm().isScale);
  engine::ui::Text& timer = *menu().timerText;
  EXPECT_EQ(timer.color, engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(engine::Tweens::IsTweening(timer.gameObject()));
  RunSeconds(0.05f);
  EXPECT_GT(timer.transform().localScale().x, 1.01f);
  gm().timeCounter = 50;  // even with time back, it stays a warning
  RunSeconds(1);
  EXPECT_EQ(timer.color, engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(engine::Tweens::IsTweening(timer.gameObject()));
}

struct TapCase {
  const char* name;
  LT type;
  GS state;
  bool timing;
  size_t activeEnemies;  // enemies sent to their points at the tap
  friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class TapToPlayTest : public LevelFlowTest, public testing::WithParamInterface<TapCase> {};

// A run sends both enemies to their points while the player moves off, with the clock still
// stopped. A boss level stays in READY with the boss alone active. Car and train levels have no
// walk to cover, so shooting and the clock start with the tap.
TEST_P(TapToPlayTest, StartsTheLevelByItsType) {
  const TapCase& c = GetParam();
  // A boss level starts with its boss.
  auto kind = c.type == LT::PLAYER_BOSS ? game::EnemyBase::ENEMY_TYPE::Boss0
                                        : game::EnemyBase::ENEMY_TYPE::Soldier;
  StartScene({.type = c.type, .segments = {{{.enemies = 2, .points = 2, .type = kind}}}},
             {{{0, 3}, {0, 6}}});
  ASSERT_TRUE(gm().levelData);
  gm().TapToPlay();
  EXPECT_EQ(gm().currentGameState, c.state);
  EXPECT_EQ(gm().isTimeCount, c.timing);
  // Spawned enemies hang below EnemyRoot until the tap detaches them.
  EXPECT_EQ(Find("EnemyRoot")->transform.childCount(), 0);  // the first wave stands free
  size_t active = 0;
  for (auto& e : level().enemyControlList)
    if (e->currentState != game::EnemyBase::ENEMY_STATE::None) ++active;
  EXPECT_EQ(active, c.activeEnemies);
  EXPECT_FALSE(Find("StartMenu"));
}

// The last argument makes the case name the end of the test name, as in
// Types/TapToPlayTest.StartsTheLevelByItsType/Boss; such names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Types, TapToPlayTest,
                         testing::Values(TapCase{"Run", LT::PLAYER_RUN, GS::PLAYER_MOVING, false,
                                                 2},
                                         TapCase{"Boss", LT::PLAYER_BOSS, GS::READY, false, 1},
                                         TapCase{"Car", LT::PLAYER_CAR, GS::SHOOTING, true, 2},
                                         TapCase{"Train", LT::PLAYER_TRAIN, GS::SHOOTING, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InputCase {
  const char* name;
  LT type;
  bool onFoot;
  friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }
};

class InputTest : public LevelFlowTest, public testing::WithParamInterface<InputCase> {};

TEST_P(InputTest, PressAndReleaseSwitchBetweenCoverAndShooting) {
  StartRun(GetParam().type);
  gm().currentGameState = GS::COVER;
  RunFrames(1);
  EXPECT_EQ(gm().currentGameState, GS::COVER);
  Press();
  EXPECT_EQ(gm().currentGameState, GS::SHOOTING);
  RunFrames(10);
  EXPECT_EQ(gm().currentGameState, GS::SHOOTING);
  Release();
  EXPECT_EQ(gm().currentGameState, GS::COVER);
  // In these states pointer input must change nothing. The release at the end of a round makes the
  // next Press a fresh one.
  for (GS idle : {GS::READY, GS::PLAYER_MOVING, GS::WIN, GS::DEAD}) {
    gm().currentGameState = idle;
    Press();
    RunFrames(2);
    EXPECT_EQ(gm().currentGameState, idle);
    Release();
  }
}

// The press comes in SUPPLY, where it is ignored, and the pointer stays down when the state turns
// to COVER, so no new press event reaches the controller in the checked frame.
TEST_P(InputTest, AHeldPointerRaisesOnlyTheCharacterOnFoot) {
  StartRun(GetParam().type);
  gm().currentGameState = GS::SUPPLY;
  Press();
  RunFrames(2);
  EXPECT_EQ(gm().currentGameState, GS::SUPPLY);
  gm().currentGameState = GS::COVER;
  RunFrames(1);
  // On foot holding is enough; the vehicle gun needs a fresh press.
  EXPECT_EQ(gm().currentGameState, GetParam().onFoot ? GS::SHOOTING : GS::COVER);
}

INSTANTIATE_TEST_SUITE_P(Types, InputTest,
                         testing::Values(InputCase{"Run", LT::PLAYER_RUN, true},
                                         InputCase{"Boss", LT::PLAYER_BOSS, true},
                                         InputCase{"Car", LT::PLAYER_CAR, false},
                                         InputCase{"Train", LT::PLAYER_TRAIN, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The collider is 0.75 high in cover and 1.9 when shooting, so a raised player is a taller target.
// Posture follows the state on the next frame, hence the RunFrames(1) after each change.
TEST_F(LevelFlowTest, PostureFollowsCoverAndShootingOnFoot) {
  StartRun();
  auto* box = Find("Hero")->GetComponent<engine::BoxCollider>();
  gm().currentGameState = GS::COVER;
  RunFrames(1);
  EXPECT_EQ(box->size(), engine::Vec3(1, 0.75f, 1));
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "cover");
  Press();
  RunFrames(1);
  EXPECT_EQ(box->size(), engine::Vec3(1, 1.9f, 1));
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "shoot");
  Release();
  RunFrames(1);
  EXPECT_EQ(box->size(), engine::Vec3(1, 0.75f, 1));
}

TEST_F(LevelFlowTest, ThePointerOverTheInterfaceNeitherRaisesNorLowers) {
  StartRun();
  gm().currentGameState = GS::COVER;
  CoverScreenWithUi();
  Press();
  RunFrames(3);
  EXPECT_EQ(gm().currentGameState, GS::COVER);
}

// Starting values, one hit, and the values expected after it. hasHat and hasShied say whether the
// item is owned; hat and shield are its strength, set even when it is not owned to show that it is
// then left alone.
struct DamageCase {
  const char* name;
  int hasHat, hasShied;
  float hat, shield, hp, damage;
  GS state;
  float hatAfter, shieldAfter, hpAfter;
  GS stateAfter;
  bool barShown;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamageTest : public LevelFlowTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, HitsGoThroughTheHatThenTheShieldThenHitPoints) {
  const DamageCase& c = GetParam();
  StartRun();
  gm().supplyManager->hasHat = c.hasHat;
  gm().supplyManager->hasShied = c.hasShied;
  player().InitSupply();
  // Written after InitSupply, so the case's own numbers are in force when the hit lands.
  gm().currentHat = c.hat;
  gm().currentShield = c.shield;
  gm().currentPlayerHP = c.hp;
  gm().currentGameState = c.state;
  gm().AddDamageToPlayer(c.damage);
  EXPECT_FLOAT_EQ(gm().currentHat, c.hatAfter);
  EXPECT_FLOAT_EQ(gm().currentShield, c.shieldAfter);
  EXPECT_FLOAT_EQ(gm().currentPlayerHP, c.hpAfter);
  EXPECT_EQ(gm().currentGameState, c.stateAfter);
  EXPECT_EQ(Find("Green") != nullptr, c.barShown);
  // The blood screen is fully opaque in all the cases, also when a layer absorbs the hit or the
  // level is already won.
  EXPECT_FLOAT_EQ(menu().bloodScreen->color.a, 1);
}

// A broken layer keeps its negative rest and hands on the full damage, not what is left: in
// BothBreak a hit of 30 takes hat and shield from 10 to -20 and hit points from 100 to 70. A hat
// at 0 is passed over and stays 0. Hit points are set to 0 on death, while after a win they may
// fall to 20 - 30 = -10 without changing the state.
INSTANTIATE_TEST_SUITE_P(
    Layers, DamageTest,
    testing::Values(
        DamageCase{"NoItems", 0, 0, 25, 50, 100, 30, GS::COVER, 25, 50, 70, GS::COVER, false},
        // The hat breaks and passes the whole hit to the shield.
        DamageCase{"HatBreaksShieldHolds", 1, 1, 10, 50, 100, 30, GS::COVER, -20, 20, 100,
                   GS::COVER, true},
        DamageCase{"HatHolds", 1, 1, 25, 50, 100, 10, GS::COVER, 15, 50, 100, GS::COVER, true},
        DamageCase{"BothBreak", 1, 1, 10, 10, 100, 30, GS::SHOOTING, -20, -20, 70, GS::SHOOTING,
                   false},
        DamageCase{"ShieldOnly", 0, 1, 25, 50, 100, 30, GS::COVER, 25, 20, 100, GS::COVER, true},
        DamageCase{"EmptyHatIsSkipped", 1, 0, 0, 50, 100, 30, GS::COVER, 0, 50, 70, GS::COVER,
                   true},
        DamageCase{"LastHitKills", 0, 0, 25, 50, 20, 30, GS::SHOOTING, 25, 50, 0, GS::DEAD, false},
        DamageCase{"NoDeathAfterTheWin", 0, 0, 25, 50, 20, 30, GS::WIN, 25, 50, -10, GS::WIN,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first hit takes the hat from 5 to -5 and goes on in full to the shield, 50 - 10 = 40, a fill
// of 0.8. The second takes the shield to 40 - 45 = -5 and the hit points to 100 - 45 = 55. The bar
// goes with the last layer.
TEST_F(LevelFlowTest, BreakingALayerHidesItsIcon) {
  StartRun();
  gm().supplyManager->hasHat = 1;
  gm().supplyManager->hasShied = 1;
  player().InitSupply();
  EXPECT_TRUE(Find("HatIcon"));
  EXPECT_TRUE(Find("ShieldIcon"));
  gm().currentHat = 5;
  gm().AddDamageToPlayer(10);
  EXPECT_FALSE(Find("HatIcon"));
  EXPECT_TRUE(Find("ShieldIcon"));
  // The shield still holds: the bar stays and shows it.
  EXPECT_TRUE(Find("Green"));
  EXPECT_FLOAT_EQ(gm().currentShield, 40);
  EXPECT_FLOAT_EQ(player().healthBar->shieldFill(), 40.0f / 50);
  gm().AddDamageToPlayer(45);
  EXPECT_FALSE(Find("ShieldIcon"));
  EXPECT_FALSE(Find("Green"));
  EXPECT_FLOAT_EQ(gm().currentPlayerHP, 55);
  EXPECT_FLOAT_EQ(player().healthBar->healthFill(), 0.55f);
}

TEST_F(LevelFlowTest, WinShowsTheWinViewThenAdvancesAfterTwoSeconds) {
  StartRun();
  gm().isTimeCount = true;
  gm().GameWin();
  EXPECT_EQ(gm().currentGameState, GS::WIN);
  EXPECT_FALSE(gm().isTimeCount);
  EXPECT_EQ(rig().cameraState, CS::Win);
  EXPECT_TRUE(Find("WinEffect"));
  RunFrames(1);
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "win");
  RunSeconds(1.9f);
  EXPECT_FALSE(log.Contains("Set Data"));
  RunSeconds(0.2f);
  EXPECT_TRUE(log.Contains("Set Data2/2"));
  // Nothing ends a won level.
  gm().GameOver();
  gm().AddDamageToPlayer(500);
  EXPECT_EQ(gm().currentGameState, GS::WIN);
}

// A loss stops the clock and disables the player's collider; the revive has to undo both, refill
// the hit points to 100 and bring back the third-person camera and the aim.
TEST_F(LevelFlowTest, LossShowsTheDeathViewAndNoHitLandsUntilTheRevive) {
  StartRun();
  gm().currentGameState = GS::SHOOTING;
  gm().isTimeCount = true;
  gm().currentPlayerHP = 5;
  gm().AddDamageToPlayer(10);
  EXPECT_EQ(gm().currentGameState, GS::DEAD);
  EXPECT_FALSE(gm().isTimeCount);
  EXPECT_EQ(rig().cameraState, CS::Death);
  EXPECT_FALSE(player().playerCollider->enabled());
  gm().GameWin();  // no win from the dead
  EXPECT_EQ(gm().currentGameState, GS::DEAD);
  RunSeconds(2.1f);
  EXPECT_FALSE(log.Contains("Set Data"));

  gm().ContinuesToPlay();
  EXPECT_EQ(gm().currentGameState, GS::SHOOTING);
  EXPECT_FLOAT_EQ(gm().currentPlayerHP, 100);
  EXPECT_TRUE(player().playerCollider->enabled());
  EXPECT_TRUE(gm().isTimeCount);
  EXPECT_EQ(rig().cameraState, CS::ThirdPerson);
  EXPECT_TRUE(Find("Aim"));
}

// The revive restores hit points and the clock but no time, so the timer is still run out and the
// next frame ends the level again.
TEST_F(LevelFlowTest, ARevivedTimeoutIsLostAgainAtOnce) {
  StartRun();
  gm().isTimeCount = true;
  gm().timeCounter = 0.01f;
  RunFrames(2);
  ASSERT_EQ(gm().currentGameState, GS::DEAD);
  gm().ContinuesToPlay();
  RunFrames(1);
  EXPECT_EQ(gm().currentGameState, GS::DEAD);
}

// last is the highest level reached and cur the one to play. A 0 leaves the setting unwritten, as
// on a first start. event tells whether the win sends Win Level.
struct ProgressCase {
  int last, cur;  // stored before the level starts
  int played;
  int lastAfter, curAfter;
  bool event;
  friend void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << "last " << c.last << ", current " << c.cur << ", played " << c.played;
  }
};

class ProgressTest : public LevelFlowTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, AWinAdvancesCurrentLevelAndRaisesLastLevelOnlyAtTheFront) {
  const ProgressCase& c = GetParam();
  auto doc = testing_support::CampaignLevel({.segments = {{{.enemies = 1}}}}, {{{0, 3}}});
  WriteTemplate("levels/Level" + std::to_string(c.played), doc);
  if (c.last) engine::Settings::SetInt("LastLevel", c.last);
  if (c.cur) engine::Settings::SetInt("CurrentLevel", c.cur);
  engine::Object::Create("Analytics")->AddComponent<game::StartPlugin>();
  engine::Worker::Drain();  // its start-up check has answered (and sent "Enter")
  LoadScene();
  // Counted after the scene has loaded, so events sent before the win do not enter the difference.
  size_t eventsBefore = game::AnalyticsLog::Events().size();
  ASSERT_EQ(gm().currentLevel, c.played);
  gm().GameWin();
  RunSeconds(2.1f);
  EXPECT_EQ(engine::Settings::GetInt("LastLevel"), c.lastAfter);
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel"), c.curAfter);
  EXPECT_TRUE(
      log.Contains("Set Data" + std::to_string(c.lastAfter) + "/" + std::to_string(c.curAfter)));
  const auto& events = game::AnalyticsLog::Events();
  ASSERT_EQ(events.size() - eventsBefore, c.event ? 1u : 0u);
  if (c.event) {
    EXPECT_EQ(events.back().name, "Win Level");
    EXPECT_EQ(events.back().parameterName, std::to_string(c.played));
    EXPECT_EQ(events.back().value, 1);
  }
}

// With nothing stored, winning level 1 stores 2 and 2. Winning level 9 at the front moves both to
// 10. Replaying level 5 with 9 reached moves the current level to 6, leaves 9 alone and sends no
// event.
INSTANTIATE_TEST_SUITE_P(Saved, ProgressTest,
                         testing::Values(ProgressCase{0, 0, 1, 2, 2, true},
                                         ProgressCase{9, 9, 9, 10, 10, true},
                                         ProgressCase{9, 5, 5, 9, 6, false}));

TEST_F(LevelFlowTest, ALevelChosenFromTheListReplacesTheLevelInPlace) {
  StartRun();
  auto doc = testing_support::CampaignLevel(
      {.type = LT::PLAYER_CAR, .segments = {{{.enemies = 3}}}}, {{{0, 0}}});
  // 60 seconds differ from the usual 90, so the timer and the star time of 60 / 3 = 20 must come
  // from the new level.
  doc["objects"][0]["components"][0]["fields"]["levelTime"] = 60;
  WriteTemplate("levels/Level4", doc);
  // The Ref turns false once its object is destroyed, so it can show that the old level is gone.
  engine::Ref<engine::Object> oldLevel = level().gameObject();
  gm().totalStarGet = 2;  // set at the scene's creation only
  gm().LoadSelectedLevel(4);
  RunFrames(1);
  EXPECT_FALSE(oldLevel);
  ASSERT_TRUE(gm().levelData);
  EXPECT_EQ(level().currentLevelType, LT::PLAYER_CAR);
  EXPECT_EQ(level().enemyControlList.size(), 3u);
  // Three and not four: the old level's enemy has left the root.
  EXPECT_EQ(Find("EnemyRoot")->transform.childCount(), 3);
  EXPECT_FLOAT_EQ(gm().timeCounter, 60);
  EXPECT_FLOAT_EQ(gm().starTimeValue, 20);
  EXPECT_EQ(gm().totalStarGet, 2);
  EXPECT_EQ(rig().cameraState, CS::Jeep);
  EXPECT_FALSE(Find("ItemRoot"));
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel"), 4);
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "standCar");
  EXPECT_FALSE(player().nav->enabled());
}

// Only x and y shake, each within 0.2. The root starts at z = 1.5, so putting it back to its
// former place can be told from resetting it to zero.
TEST_F(LevelFlowTest, CameraShakeMovesTheRootAndPutsItBack) {
  StartRun();
  engine::Transform& root = Find("CamRoot")->transform;
  root.SetPosition({0, 0, 1.5f});
  auto h = gm().CamShakeIE(0.5f, 0.2f);
  bool moved = false;
  for (int i = 0; i < 25; ++i) {
    engine::Vec3 p = root.position();
    EXPECT_LE(std::abs(p.x), 0.2f);
    EXPECT_LE(std::abs(p.y), 0.2f);
    EXPECT_FLOAT_EQ(p.z, 1.5f);
    moved = moved || p.x != 0 || p.y != 0;
    RunFrames(1);
  }
  EXPECT_TRUE(moved);
  // 25 frames in the loop and 10 here outlast the 0.5 seconds; the shake must then have ended by
  // itself.
  RunFrames(10);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(root.position(), engine::Vec3(0, 0, 1.5f));
}

}  // namespace
