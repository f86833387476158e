// Spawning, activation and patrol-point claims of a level built without a level controller.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/enemies/Copter.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"
#include "tests/game/campaign/LevelFixture.h"

using game::EnemyBase;
using game::EnemyController;
using game::EnemyPoint;
using game::GameLevelData;
using testing_support::LevelSpec;
using testing_support::WaveSpec;
using Type = EnemyBase::ENEMY_TYPE;
using State = EnemyBase::ENEMY_STATE;

namespace {

// Tests call Init and ActiveEnemies by hand, since no level controller is there to do it. At and
// Point use at(), so an index past the list throws instead of reading stray memory.
class LayoutTest : public testing_support::CampaignLevelTest {
 protected:
  static EnemyController* At(GameLevelData& l, size_t i) {
    return dynamic_cast<EnemyController*>(l.enemyControlList.at(i).get());
  }
  // Dereferences RunningWave() unchecked, so it may be called only while a wave is running, not
  // after a test has set currentWave to -1.
  static engine::Transform* Point(GameLevelData& l, size_t i) {
    return l.RunningWave()->enemyPatrolPoint.at(i).get();
  }
  static bool Claimed(engine::Transform* t) {
    return t->gameObject()->GetComponent<EnemyPoint>()->isTargeted;
  }
};

// Segment 0 has waves of 3 and 2 enemies, so its total is 3 + 2 = 5 while the list holds just the
// 3 of the first wave; the 4 enemies of segment 1 count for neither.
TEST_F(LayoutTest, InitSpawnsTheFirstWaveIdleAtItsSpawnPoints) {
  GameLevelData* l =
      BuildLevel({.segments = {{{.enemies = 3, .points = 2}, {.enemies = 2}}, {{.enemies = 4}}}});
  ASSERT_TRUE(l);
  l->Init();
  EXPECT_EQ(l->currentWave, 0);
  EXPECT_EQ(l->currentSegment, 0);
  EXPECT_EQ(l->currentPlayerPath, 0);
  EXPECT_EQ(l->currentEnemyInSegment, 5);
  EXPECT_EQ(l->GetEnemiesTotalInSegment(), 5);
  ASSERT_EQ(l->enemyControlList.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EnemyController* e = At(*l, i);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->transform().position(), l->RunningWave()->enemyGenPoint[i]->position());
    EXPECT_EQ(e->currentType, Type::Soldier);
    EXPECT_FLOAT_EQ(e->moveSpeed, 3.5f);
    ASSERT_TRUE(e->enemyHealth);
    EXPECT_FLOAT_EQ(e->enemyHealth->totalHealth, 40.0f + i);
    EXPECT_FLOAT_EQ(e->enemyHealth->health, 40.0f + i);
    EXPECT_EQ(e->currentState, State::None);
    EXPECT_FALSE(e->nextPatrolTarget);
  }
  EXPECT_FALSE(Claimed(Point(*l, 0)));
}

// Enemies 0 and 1 take the two free points in list order. For enemies 2 to 4 none is left, so they
// may get either one, and the check accepts both instead of a fixed choice.
TEST_F(LayoutTest, MoreWalkersThanPointsShareRandomPoints) {
  GameLevelData* l = BuildLevel({.segments = {{{.enemies = 5, .points = 2}}}});
  l->Init();
  l->ActiveEnemies();
  engine::Transform* p0 = Point(*l, 0);
  engine::Transform* p1 = Point(*l, 1);
  EXPECT_EQ(At(*l, 0)->nextPatrolTarget.get(), p0);
  EXPECT_EQ(At(*l, 1)->nextPatrolTarget.get(), p1);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(At(*l, i)->currentState, State::Patrol);
    engine::Transform* t = At(*l, i)->nextPatrolTarget.get();
    EXPECT_TRUE(t == p0 || t == p1) << "enemy " << i;
  }
  EXPECT_TRUE(Claimed(p0));
  EXPECT_TRUE(Claimed(p1));
}

// Snipers go to StandToLook and leave the target null, so a wave without points is valid for them.
// FindEnemyPoint answers null on the empty list.
TEST_F(LayoutTest, EnemiesThatStayPutNeedNoPoints) {
  GameLevelData* l =
      BuildLevel({.segments = {{{.enemies = 2, .points = 0, .type = Type::Sniper}}}});
  l->Init();
  l->ActiveEnemies();
  EXPECT_EQ(At(*l, 0)->currentState, State::StandToLook);
  EXPECT_FALSE(At(*l, 1)->nextPatrolTarget);
  EXPECT_EQ(l->FindEnemyPoint(), nullptr);
}

// ActiveEnemies gives p0 and p1 to the two walkers, which leaves p2 and p3 free for the calls
// below.
TEST_F(LayoutTest, GetNewEnemyPointMovesTheClaim) {
  GameLevelData* l = BuildLevel({.segments = {{{.enemies = 2, .points = 4}}}});
  l->Init();
  l->ActiveEnemies();
  engine::Transform* p[4] = {Point(*l, 0), Point(*l, 1), Point(*l, 2), Point(*l, 3)};

  EXPECT_EQ(l->GetNewEnemyPoint(p[0]), p[2]);  // p1 is claimed, p0 is its own
  EXPECT_FALSE(Claimed(p[0]));
  EXPECT_TRUE(Claimed(p[2]));
  EXPECT_EQ(l->GetNewEnemyPoint(p[1]), p[0]);  // in list order, the freed p0 first
  EXPECT_FALSE(Claimed(p[1]));
  // FindEnemyPoint claims what it returns: p1 and p3 are the free ones now, and the second call
  // passes over p1 because the first has just taken it.
  EXPECT_EQ(l->FindEnemyPoint(), p[1]);
  EXPECT_EQ(l->FindEnemyPoint(), p[3]);

  // Every other point claimed: nothing, and the caller keeps its claim.
  EXPECT_EQ(l->GetNewEnemyPoint(p[2]), nullptr);
  EXPECT_TRUE(Claimed(p[2]));
  EXPECT_EQ(l->FindEnemyPoint(), nullptr);
  for (auto* t : p) EXPECT_TRUE(Claimed(t));
}

// ActiveEnemies is not called, so p0 is unclaimed. Passing p0 rules it out all the same, and p1 is
// taken, so nothing is left; passing null rules out no point, and p0 is found and claimed.
TEST_F(LayoutTest, GetNewEnemyPointSkipsTheCallersOwnFreePoint) {
  GameLevelData* l = BuildLevel({.segments = {{{.enemies = 1, .points = 2}}}});
  l->Init();
  engine::Transform* p0 = Point(*l, 0);
  engine::Transform* p1 = Point(*l, 1);
  p1->gameObject()->GetComponent<EnemyPoint>()->isTargeted = true;
  EXPECT_EQ(l->GetNewEnemyPoint(p0), nullptr);
  EXPECT_EQ(l->GetNewEnemyPoint(nullptr), p0);
  EXPECT_TRUE(Claimed(p0));
}

// A currentWave of -1 means that no wave is running. The point searches must then return null, and
// the enemy spawned by Init stays in the list untouched.
TEST_F(LayoutTest, NoPointsBetweenSegments) {
  GameLevelData* l = BuildLevel({.segments = {{{.enemies = 1, .points = 2}}, {{.enemies = 1}}}});
  l->Init();
  l->currentWave = -1;
  EXPECT_EQ(l->RunningWave(), nullptr);
  EXPECT_EQ(l->FindEnemyPoint(), nullptr);
  EXPECT_EQ(l->GetNewEnemyPoint(nullptr), nullptr);
  l->ActiveEnemies();  // nothing to aim at; must not touch the enemies
  EXPECT_EQ(At(*l, 0)->currentState, State::None);
}

TEST_F(LayoutTest, RopeSoldiersGoOnTheHelicopterOnceAndTakeNoPoint) {
  auto doc = testing_support::LevelDocument(
      {.segments = {{{.enemies = 3, .points = 3, .inCop = true, .type = Type::SodierFromCop}}}});
  // A WaveSpec has one type for the whole wave, so entry 0 is changed in the document itself to
  // get one walker in front of two rope soldiers.
  for (auto& o : doc["objects"])
    if (o["name"] == "S0W0") o["components"][0]["fields"]["enemyModelList"][0]["enemyType"] = 1;
  WriteTemplate("levels/Mixed", doc);
  engine::Object* root = engine::Instantiate(engine::LoadTemplate("levels/Mixed").get());
  ASSERT_TRUE(root);
  GameLevelData* l = root->GetComponent<GameLevelData>();
  l->Init();
  l->ActiveEnemies();
  auto* copter = l->copters->gameObject()->GetComponent<game::Copter>();
  EXPECT_EQ(At(*l, 0)->nextPatrolTarget.get(), Point(*l, 0));
  ASSERT_EQ(copter->enemiesList.size(), 2u);
  // The walker is not in the helicopter's list, so enemy i sits at place i - 1. Points 1 and 2
  // stay free although there is one for every enemy.
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(copter->enemiesList[i - 1].get(), At(*l, i));
    EXPECT_EQ(At(*l, i)->currentState, State::None);
    EXPECT_FALSE(At(*l, i)->nextPatrolTarget);
    EXPECT_EQ(At(*l, i)->transform().parent(), l->copters.get());
    EXPECT_FALSE(Claimed(Point(*l, i)));
  }
  // A second activation must not add the two soldiers again, which would make the list four long.
  l->ActiveEnemies();
  EXPECT_EQ(copter->enemiesList.size(), 2u);
}

TEST_F(LayoutTest, BossSpawnSetsOnlyTheBossGoing) {
  auto doc = testing_support::LevelDocument(
      {.type = GameLevelData::LevelType::PLAYER_BOSS, .segments = {{{.enemies = 3, .points = 2}}}});
  for (auto& o : doc["objects"])
    if (o["name"] == "S0W0") o["components"][0]["fields"]["enemyModelList"][0]["enemyType"] = 11;
  WriteTemplate("levels/Boss", doc);
  GameLevelData* l =
      engine::Instantiate(engine::LoadTemplate("levels/Boss").get())->GetComponent<GameLevelData>();
  l->Init();
  RunFrames(1);
  EnemyController* boss = At(*l, 0);
  EXPECT_FALSE(boss->gameObject()->activeSelf());  // hidden until its entrance
  l->BossSpawn();
  EXPECT_TRUE(boss->gameObject()->activeSelf());
  EXPECT_EQ(boss->currentState, State::birth);
  EXPECT_EQ(boss->nextPatrolTarget.get(), Point(*l, 0));
  EXPECT_TRUE(Claimed(Point(*l, 0)));
  EXPECT_EQ(At(*l, 1)->currentState, State::None);
  EXPECT_EQ(At(*l, 2)->currentState, State::None);
  // The end of the entrance activates the whole wave.
  l->ActiveEnemies();
  EXPECT_EQ(At(*l, 1)->currentState, State::Patrol);
  EXPECT_EQ(At(*l, 2)->currentState, State::Patrol);
}

// The name depends on the type alone, so a bare GameLevelData without Init is enough. Car and
// train levels share one track.
TEST_F(LayoutTest, MusicFollowsTheLevelType) {
  GameLevelData l;
  const std::pair<GameLevelData::LevelType, const char*> cases[] = {
      {GameLevelData::LevelType::PLAYER_RUN, "levelMusic"},
      {GameLevelData::LevelType::PLAYER_BOSS, "bossMusic"},
      {GameLevelData::LevelType::PLAYER_CAR, "carLevelMusic"},
      {GameLevelData::LevelType::PLAYER_TRAIN, "carLevelMusic"}};
  for (auto& [type, music] : cases) {
    l.currentLevelType = type;
    EXPECT_STREQ(l.LevelMusicName(), music);
  }
}

}  // namespace
