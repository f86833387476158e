// Waves and segments of whole levels, run by the level controller, player and enemies.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/enemies/Copter.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/enemies/EnemyPoint.h"
#include "game/save/DataKeeper.h"
#include "tests/game/campaign/LevelFixture.h"

using game::EnemyBase;
using game::EnemyController;
using game::GameLevelData;
using game::GameManager;
using testing_support::LevelSpec;
using testing_support::WaveSpec;
using Type = EnemyBase::ENEMY_TYPE;
using State = EnemyBase::ENEMY_STATE;
using GS = GameManager::GAME_STATE;

namespace {

// Plays whole levels without waiting for the player to run: the tests start a level, set the
// player at cover by hand, kill enemies and let time pass, then check the level's counters.
// TapToPlay sends the player off and activates the first wave, and ArriveAtCover stands in for the
// finished run. From there deaths and delays move currentWave and currentSegment on until the
// state is WIN. The accessors go through GameManager::Instance, so a manager must exist before
// they are used.
class SequenceTest : public testing_support::CampaignLevelTest {
 protected:
  GameManager* gm() { return GameManager::Instance.get(); }
  GameLevelData& level() { return *gm()->levelData; }
  game::Player& player() { return *gm()->player; }
  // Counts the enemies spawned and not yet dead, including soldiers still in the helicopter or on
  // the rope.
  size_t Living() { return level().enemyControlList.size(); }
  // The on-foot tap: the player runs path 0 while the first wave takes its points.
  void TapToPlay() {
    player().StartSpawnMove();
    level().ActiveEnemies();
  }
  // The player settles at cover after running `nodes` nodes and closes the supply panel.
  void ArriveAtCover(int nodes) {
    // The index is set to the last node because ActiveWave depends on the length of the run. In
    // the first segment one node leaves wave 0 running, and more nodes step on to wave 1. After a
    // change of segment the step goes from -1 to 0.
    player().currentPathIndex = nodes - 1;
    player().ActiveWave();
  }
};

TEST_F(SequenceTest, LevelStartSavesThirtyLevelsThenBuildsTheLevel) {
  StartLevelScene({.segments = {{{.enemies = 2}, {.enemies = 3}}}});
  game::DataKeeper stored;
  std::string error;
  // The stored text is parsed back, so the check covers what a later start would read and not just
  // what is held in memory.
  ASSERT_TRUE(game::ParseDataKeeper(engine::Settings::GetString("GameData"), stored, error));
  EXPECT_EQ(stored.levelData.size(), 30u);
  EXPECT_EQ(log.Count("Save Data"), 1);
  ASSERT_TRUE(gm()->levelData);
  EXPECT_EQ(gm()->currentLevel, 1);
  EXPECT_EQ(gm()->currentGameState, GS::READY);
  // The counter holds both waves, 2 + 3 = 5, while only the first wave's two enemies exist, and
  // these stay in state None until the tap.
  EXPECT_EQ(level().currentEnemyInSegment, 5);
  ASSERT_EQ(Living(), 2u);
  for (auto& e : level().enemyControlList) {
    EXPECT_EQ(e->transform().parent(), gm()->enemyRoot.get());
    EXPECT_EQ(e->currentState, State::None);
  }
}

TEST_F(SequenceTest, WavesFollowAfterTheirDelaysAndSegmentsAfterTheirLastWave) {
  StartLevelScene({.segments = {{{.enemies = 2, .points = 2},
                                 {.enemies = 2, .points = 2, .delay = 1.5f},
                                 {.enemies = 1, .delay = 0.5f}},
                                {{.enemies = 1, .delay = 1.0f}}}});
  TapToPlay();
  EXPECT_EQ(gm()->currentGameState, GS::PLAYER_MOVING);
  ASSERT_EQ(player().patrolPath.size(), 2u);
  EXPECT_EQ(player().patrolPath[0]->gameObject()->name, "Path0Node0");
  ArriveAtCover(1);  // a one-node run: wave 1 waits for wave 0
  EXPECT_EQ(gm()->currentGameState, GS::COVER);
  EXPECT_EQ(level().currentWave, 0);

  // A dead enemy leaves the list at once, so index 0 names the next living one in the second call.
  // The first death takes the segment from 5 to 4 and leaves wave 0 running.
  level().enemyControlList[0]->Dead();
  EXPECT_EQ(level().currentEnemyInSegment, 4);
  EXPECT_EQ(level().currentWave, 0);
  level().enemyControlList[0]->Dead();
  // The wave number moves on with the last death, and the delay of 1.5 s only holds back the
  // spawning: nobody is there at 1.4 s, two enemies at 1.6 s.
  EXPECT_EQ(level().currentWave, 1);
  RunSeconds(1.4f);
  EXPECT_EQ(Living(), 0u);
  RunSeconds(0.2f);
  ASSERT_EQ(Living(), 2u);
  EXPECT_EQ(level().enemyControlList[0]->currentState, State::Patrol);

  KillAll(level());
  EXPECT_EQ(level().currentWave, 2);
  RunSeconds(0.4f);
  EXPECT_EQ(Living(), 0u);
  RunSeconds(0.2f);
  ASSERT_EQ(Living(), 1u);
  // Of the segment's five enemies, two waves of two are gone and one remains.
  EXPECT_EQ(level().currentEnemyInSegment, 1);

  // The segment's last wave: the player runs the next path.
  KillAll(level());
  // -1 means that no wave of the new segment has started, so the arrival can step to wave 0 like
  // any other advance.
  EXPECT_EQ(level().currentWave, -1);
  EXPECT_EQ(level().currentSegment, 1);
  EXPECT_EQ(level().currentPlayerPath, 1);
  EXPECT_EQ(gm()->currentGameState, GS::PLAYER_MOVING);
  ASSERT_EQ(player().patrolPath.size(), 2u);
  EXPECT_EQ(player().patrolPath[0]->gameObject()->name, "Path1Node0");
  RunSeconds(2);
  EXPECT_EQ(Living(), 0u);  // nothing comes before the player arrives

  ArriveAtCover(2);
  EXPECT_EQ(level().currentEnemyInSegment, 1);
  EXPECT_EQ(level().currentWave, 0);
  RunSeconds(0.9f);
  EXPECT_EQ(Living(), 0u);
  RunSeconds(0.2f);
  ASSERT_EQ(Living(), 1u);

  KillAll(level());
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
  level().ActiveNextWave();  // late calls change nothing
  // The wait gives the save after the win time to run. A win handled twice would show here as a
  // second "Set Data" line.
  RunSeconds(2.1f);
  EXPECT_EQ(log.Count("Set Data"), 1);
  EXPECT_TRUE(log.Contains("Set Data2/2"));
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel"), 2);
  // The segment index ends one past the last segment, at 2 for segments 0 and 1, so it must not be
  // used to index the list after a win.
  EXPECT_EQ(level().currentSegment, 2);
  EXPECT_EQ(level().currentWave, -1);
}

TEST_F(SequenceTest, ALongRunStartsTheNextWaveWhileTheFirstFights) {
  StartLevelScene({.segments = {{{.enemies = 2}, {.enemies = 1, .delay = 2}, {.enemies = 1}}}});
  TapToPlay();
  ArriveAtCover(2);
  EXPECT_EQ(level().currentWave, 1);
  // currentWave already names wave 1 although its enemy has not come yet; the pending delay is
  // what tells these two situations apart.
  EXPECT_TRUE(level().IsWaveDelayPending());
  // Wave 0 cleared while wave 1 still waits: wave 1 is not skipped.
  KillAll(level());
  // Clearing the field normally steps to the next wave. If it did so during a pending delay, the
  // number would become 2 and the enemy of wave 1 would never appear.
  EXPECT_EQ(level().currentWave, 1);
  RunSeconds(2.1f);
  ASSERT_EQ(Living(), 1u);
  EXPECT_EQ(level().currentWave, 1);
  KillAll(level());
  EXPECT_EQ(level().currentWave, 2);
  RunFrames(2);
  ASSERT_EQ(Living(), 1u);
  KillAll(level());
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
}

TEST_F(SequenceTest, WavesOverlapWhenTheNextOneComesBeforeTheFirstIsCleared) {
  StartLevelScene({.segments = {{{.enemies = 2, .points = 2}, {.enemies = 1, .points = 3}}}});
  TapToPlay();
  ArriveAtCover(3);
  RunFrames(2);
  // Every living enemy is sent to the new wave's points.
  ASSERT_EQ(Living(), 3u);
  // The running wave is now wave 1 with its three points. Targets follow list order: the two older
  // enemies take points 0 and 1, and the newcomer takes point 2.
  auto* points = &level().RunningWave()->enemyPatrolPoint;
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(
        dynamic_cast<EnemyController*>(level().enemyControlList[i].get())->nextPatrolTarget.get(),
        (*points)[i].get());
  // Enemies of both waves die in mixed order. The win has to wait for the third death, whichever
  // wave that enemy came from.
  level().enemyControlList[2]->Dead();
  level().enemyControlList[0]->Dead();
  EXPECT_NE(gm()->currentGameState, GS::WIN);
  level().enemyControlList[0]->Dead();
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
}

TEST_F(SequenceTest, ADeathReportedTwiceCountsOnce) {
  StartLevelScene({.segments = {{{.enemies = 2}, {.enemies = 1}}}});
  TapToPlay();
  EnemyBase* e = level().enemyControlList[0].get();
  EXPECT_TRUE(level().RemoveDeadEnemy(e));
  // The enemy is no longer in the list, so the second report returns false and the counter stays
  // at 3 - 1 = 2. Counting twice would end the segment with an enemy still alive.
  EXPECT_FALSE(level().RemoveDeadEnemy(e));
  EXPECT_EQ(level().currentEnemyInSegment, 2);
  EXPECT_EQ(level().currentWave, 0);
}

TEST_F(SequenceTest, DeathFreesThePatrolPoint) {
  StartLevelScene({.segments = {{{.enemies = 2, .points = 2}}}});
  TapToPlay();
  auto* e = dynamic_cast<EnemyController*>(level().enemyControlList[1].get());
  // The point is kept in a local variable before the death, so the check below does not depend on
  // what the dead enemy still refers to.
  engine::Transform* p = e->nextPatrolTarget.get();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted);
  e->Dead();
  EXPECT_FALSE(p->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted);
  EXPECT_EQ(e->currentState, State::Die);
}

TEST_F(SequenceTest, TrainLevelSlidesToTheNextPathThenStartsItsWave) {
  StartLevelScene({.type = GameLevelData::LevelType::PLAYER_TRAIN,
                   .segments = {{{.enemies = 1}}, {{.enemies = 2, .delay = 0.5f}}}});
  // The enemies are activated directly because on a train level the player does not run; the
  // vehicle carries the character to the next path.
  level().ActiveEnemies();
  KillAll(level());
  EXPECT_EQ(level().currentSegment, 1);
  EXPECT_NE(gm()->currentGameState, GS::PLAYER_MOVING);
  ASSERT_EQ(player().patrolPath.size(), 2u);
  float target = player().patrolPath[0]->position().x;
  // The slide lasts five seconds: at 4.9 s the car is still short of the target, at 5.1 s it
  // stands exactly on it. The wave starts on arrival, and its own delay of 0.5 s counts from
  // there.
  RunSeconds(4.9f);
  EXPECT_LT(level().playerCar->position().x, target);
  EXPECT_EQ(level().currentWave, -1);
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(level().playerCar->position().x, target);
  EXPECT_EQ(level().currentWave, 0);
  RunSeconds(0.6f);
  EXPECT_EQ(Living(), 2u);
  EXPECT_EQ(level().currentEnemyInSegment, 2);
}

TEST_F(SequenceTest, CarLevelWinsAfterItsOnlySegment) {
  StartLevelScene({.type = GameLevelData::LevelType::PLAYER_CAR,
                   .segments = {{{.enemies = 2}, {.enemies = 1}}}});
  gm()->currentGameState = GS::SHOOTING;
  level().ActiveEnemies();
  KillAll(level());
  // The second wave has no delay, so two frames are enough for it to spawn before the next kill.
  RunFrames(2);
  KillAll(level());
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
  EXPECT_TRUE(player().patrolPath.empty());
}

TEST_F(SequenceTest, RopeSoldiersLandAndClaimTheFirstFreePoint) {
  StartLevelScene(
      {.segments = {{{.enemies = 2, .points = 3, .inCop = true, .type = Type::SodierFromCop}}}});
  auto first = level().RunningWave()->enemyPatrolPoint;
  // Point 0 is marked as taken by hand, so the first soldier down must skip it and claim point 1,
  // which leaves point 2 for the second.
  first[0]->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted = true;
  TapToPlay();
  auto* copter = level().copters->gameObject()->GetComponent<game::Copter>();
  ASSERT_EQ(copter->enemiesList.size(), 2u);
  auto* a = dynamic_cast<EnemyController*>(level().enemyControlList[0].get());
  auto* b = dynamic_cast<EnemyController*>(level().enemyControlList[1].get());
  // Delay 1 s, approach 6 s, then one soldier a second, each sliding 2 s.
  RunSeconds(9.9f);
  EXPECT_EQ(a->currentState, State::None);
  // The first landing falls at 1 + 6 + 1 + 2 = 10 s, checked just before at 9.9 s and just after
  // at 10.1 s. The second soldier lands a second later, at 11 s.
  RunSeconds(0.2f);
  EXPECT_EQ(a->currentState, State::Patrol);
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(a->transform().position().y, 0);
  EXPECT_EQ(a->nextPatrolTarget.get(), first[1].get());
  EXPECT_EQ(b->currentState, State::None);
  RunSeconds(1.0f);
  EXPECT_EQ(b->nextPatrolTarget.get(), first[2].get());
  RunSeconds(3.0f);
  EXPECT_TRUE(copter->enemiesList.empty());
  KillAll(level());
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
}

TEST_F(SequenceTest, ARopeSoldierKilledOnTheRopeIsRemovedWhenItLands) {
  StartLevelScene(
      {.segments = {{{.enemies = 2, .points = 2, .inCop = true, .type = Type::SodierFromCop}}}});
  TapToPlay();
  // The reference turns false once the object is destroyed, so it can be tested after the body is
  // gone.
  engine::Ref<engine::Object> body = level().enemyControlList[1]->gameObject();
  level().enemyControlList[1]->Dead();
  // 11.2 s lies just past the second soldier's landing at 11 s, the moment when the body is
  // removed.
  RunSeconds(11.2f);
  EXPECT_FALSE(body);
  EXPECT_EQ(Living(), 1u);
}

TEST_F(SequenceTest, ABrokenLevelIsRefusedWithAClearError) {
  auto doc = testing_support::LevelDocument(LevelSpec{.segments = {{{.enemies = 2}}}});
  // Taking out the second spawn point leaves two enemies with one place to appear, and the rest of
  // the level stays valid.
  for (auto& o : doc["objects"])
    if (o["name"] == "S0W0") o["components"][0]["fields"]["enemyGenPoint"].erase(1);
  WriteTemplate("levels/Level1", doc);
  engine::Object::Create("GameManager")->AddComponent<GameManager>();
  RunFrames(2);
  EXPECT_FALSE(gm()->levelData);
  EXPECT_TRUE(log.Contains("'levels/Level1' is refused"));
  EXPECT_TRUE(log.Contains("2 enemies but 1 spawn points"));
  // A refused level must leave no half-built object in the scene.
  EXPECT_EQ(engine::Object::Find("Level"), nullptr);
}

TEST_F(SequenceTest, AMissingLevelIsLoggedNotFatal) {
  engine::Settings::SetInt("CurrentLevel", 7);
  engine::Object::Create("GameManager")->AddComponent<GameManager>();
  RunFrames(2);
  EXPECT_FALSE(gm()->levelData);
  EXPECT_TRUE(log.Contains("'levels/Level7' could not be built"));
}

TEST_F(SequenceTest, ShippedLevelFourPlaysToTheWin) {
  engine::Resources::SetRoot(testing_support::AssetsDir());
  // Templates are cached by name, so the generated ones must be dropped before the shipped levels
  // are loaded from the new root.
  engine::Resources::ClearCache();
  engine::Settings::SetInt("CurrentLevel", 4);
  engine::Settings::SetInt("LastLevel", 4);
  // The player is attached before the first frame, in which the manager builds the level.
  engine::Object::Create("GameManager")->AddComponent<GameManager>()->player =
      engine::Object::Create("Player")->AddComponent<game::Player>();
  RunFrames(1);
  ASSERT_TRUE(gm()->levelData);
  TapToPlay();
  // The real path length is used, since a shipped level's paths may have any number of nodes.
  ArriveAtCover(static_cast<int>(player().patrolPath.size()));
  RunSeconds(2.1f);
  EXPECT_EQ(level().currentWave, 1);
  EXPECT_EQ(Living(), 6u);
  KillAll(level());
  ASSERT_EQ(level().currentSegment, 1);
  EXPECT_EQ(gm()->currentGameState, GS::PLAYER_MOVING);
  ArriveAtCover(static_cast<int>(player().patrolPath.size()));
  RunSeconds(1.1f);
  KillAll(level());
  RunSeconds(2.1f);
  ASSERT_EQ(Living(), 3u);  // the helicopter's soldiers
  for (auto& e : level().enemyControlList) EXPECT_EQ(e->currentState, State::None) << "on the rope";
  RunSeconds(12);
  // All down the rope and in the fight (running to a point, or already there).
  for (auto& e : level().enemyControlList) {
    EXPECT_NE(e->currentState, State::None);
    EXPECT_NE(e->currentState, State::Die);
  }
  KillAll(level());
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
}

// The two stored numbers before the call, the level it should return and the CurrentLevel left in
// the store.
struct LevelChoice {
  int last, cur, expected, storedCurrent;
};

TEST_F(SequenceTest, LevelNumberComesFromTheSavedProgress) {
  // With nothing saved the answer is level 1 and the stored 0 stays. {9, 5} replays level 5. Past
  // the thirty levels, 31 is replaced by 1 in the store; the returned level is then LastLevel if
  // that is in range, 9 in the last case, and otherwise 1.
  const LevelChoice cases[] = {
      {0, 0, 1, 0}, {9, 9, 9, 9}, {31, 31, 1, 1}, {9, 5, 5, 5}, {9, 31, 9, 1}};
  for (const auto& c : cases) {
    engine::Settings::SetInt("LastLevel", c.last);
    engine::Settings::SetInt("CurrentLevel", c.cur);
    GameManager g;
    EXPECT_EQ(g.GetCurrentLevel(), c.expected) << c.last << "/" << c.cur;
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevel"), c.storedCurrent);
  }
}

}  // namespace
