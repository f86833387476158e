// The island controller on the shipped scene: the run's start, waves and their spawn rules, the
// choice of enemy kinds, the tour's wrap, damage, game over and the one revive.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"
#include "game/island/AmmoBox.h"
#include "game/island/HealthPack.h"
#include "game/services/AdManager.h"
#include "tests/game/island/IslandFixture.h"

namespace island_test {
namespace {

using engine::Time;
using State = game::EnemyBase::ENEMY_STATE;
using Type = game::EnemyBase::ENEMY_TYPE;

// Each test drives the live controller that the fixture has loaded, either by letting frames run
// until the scene's own timers act or by calling a controller method directly, and then reads back
// its counters and the screen. Wave tests anchor the boat first, so that no stop changes the
// current wave under them. The expected counts lean on the scene's data: three islands, and waves
// with at least four spawn points.
class ControllerTest : public IslandTest {};

TEST_F(ControllerTest, ARunStartsAfreshAndWaveZeroComesAfterItsDelayWithNoStop) {
  EXPECT_EQ(gm().ammoCount, 200);
  EXPECT_EQ(ui().ammoCountText->text, "200");
  EXPECT_FLOAT_EQ(gm().playerHp, 200);
  EXPECT_FLOAT_EQ(gm().playerMaxHp, 200);
  EXPECT_EQ(gm().totalEnemyKill, 0);
  EXPECT_EQ(gm().currentIslandIndex, 0);
  EXPECT_EQ(gm().currentWave, 0);
  EXPECT_EQ(gm().tour(), 1);
  EXPECT_EQ(gm().currentPlayerObject.get(), gm().playerBoat.get());
  EXPECT_FALSE(ui().timeToMoveBoatText->gameObject()->activeSelf()) << "no countdown at the start";
  // Island 0's pickups: four boxes and a pack.
  EXPECT_EQ(gm().ammoBoxParrent->childCount(), 4);
  EXPECT_EQ(gm().healthPackParrent->childCount(), 1);

  // The two runs below bracket the spawn: 0.2 s before the delay ends nobody is there, 0.2 s after
  // it everybody is. The delay must exceed 0.5 s so that the first run has a useful length.
  game::IslandWave* w0 = gm().WaveAt(0, 0);
  float delay = w0->delayGenerate;
  ASSERT_GT(delay, 0.5f);
  RunSeconds(delay - 0.2f);
  EXPECT_TRUE(Living(w0).empty());
  RunSeconds(0.4f);
  // The opening spawn puts one enemy on each spawn point, unlike the later refill of four.
  EXPECT_EQ(Living(w0).size(), w0->enemyGenPoint.size());
  for (auto& island : gm().islandData)
    for (auto& e : island.boatEvents) EXPECT_FALSE(e->isArrived) << e->gameObject()->name;
  for (auto* e : Living(w0)) {
    EXPECT_EQ(e->islandIndex, 0);
    EXPECT_EQ(e->islandWave, 0);
    EXPECT_FLOAT_EQ(e->enemyHealth->health, e->enemyHealth->totalHealth);
  }
}

TEST_F(ControllerTest, AWaveHoldingEightSpawnsNobodyButSetsEveryoneGoingAgain) {
  Anchor();
  game::IslandWave* w = gm().CurrentWave();
  RunUntil([&] { return !Living(w).empty(); }, 10);
  gm().GenEnemies();
  gm().ActiveEnemies();
  size_t eight = Living(w).size();
  // The rest of the test relies on the wave being over the limit of seven. With fewer, the next
  // GenEnemies would spawn and the counts below would mean nothing.
  ASSERT_GE(eight, 8u);
  // Let them arrive and start their cycles.
  RunUntil(
      [&] {
        // One enemy has to get past Patrol first; otherwise finding Patrol later could be left
        // over from the spawn and would not show a reset.
        for (auto* e : Living(w))
          if (e->currentState == State::Reload) return true;
        return false;
      },
      20);
  gm().GenEnemies();
  gm().ActiveEnemies();
  EXPECT_EQ(Living(w).size(), eight) << "more than 7 listed: no spawn";
  const auto& points = w->enemyPatrolPoint;
  auto listed = Living(w);
  // The index counts snipers too, because a sniper uses up a point in the hand-out. With a sniper
  // at 2, the enemy at 3 is still expected at points[3].
  for (size_t i = 0; i < listed.size(); ++i) {
    auto* e = listed[i];
    if (e->currentType == Type::Sniper) {
      EXPECT_EQ(e->currentState, State::StandToLook);
      continue;
    }
    EXPECT_EQ(e->currentState, State::Patrol) << "re-initialised";
    // More enemies than points: the first take the points in order.
    if (i < points.size()) {
      EXPECT_EQ(e->nextPatrolTarget.get(), points[i].get()) << i;
    }
  }
}

TEST_F(ControllerTest, KillingTheWavesLastEnemyBringsFourAtItsFirstFourSpawnPoints) {
  Anchor();
  game::IslandWave* w = gm().CurrentWave();
  RunUntil([&] { return !Living(w).empty(); }, 10);
  // Living returns a copy, so the kills below don't disturb the loop, and first.size() still gives
  // the number killed after the refill.
  auto first = Living(w);
  // Writing i + 1 < size leaves the last enemy alive and also holds for an empty list, where
  // size() - 1 would wrap to a huge number.
  for (size_t i = 0; i + 1 < first.size(); ++i) Kill(first[i]);
  EXPECT_EQ(Living(w).size(), 1u);
  Kill(first.back());
  auto fresh = Living(w);
  ASSERT_EQ(fresh.size(), 4u) << "at once, in the same frame";
  // The newcomers are listed in the order of the spawn points; the 0.8 units leave room for a
  // small offset from the point.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_LT(
        engine::math::Distance(fresh[i]->transform().position(), w->enemyGenPoint[i]->position()),
        0.8f)
        << i;
  EXPECT_EQ(gm().totalEnemyKill, static_cast<int>(first.size()));
  EXPECT_EQ(ui().enemyKillText->text, std::to_string(first.size()));
}

// The chances act as thresholds on one draw from 0 to 9, tried from the last kind to the first,
// and not as weights. With 8, 3 and 1, draw 0 gives kind 2, draws 1 and 2 give kind 1, and 3 to 9
// fall through to kind 0.
TEST_F(ControllerTest, TheKindsAreChosenByTheirChances) {
  gm().enemyModelList[0].chance = 8;
  gm().enemyModelList[1].chance = 3;
  gm().enemyModelList[2].chance = 1;
  std::set<int> seen;
  for (uint64_t seed = 1; seed < 300; ++seed) {
    engine::Random::Seed(seed);
    int r = engine::Random::Range(0, 10);
    // Seeding again with the same value makes GetEnemyIndex see the draw just read into r. This
    // holds as long as its first draw is the same Range(0, 10).
    engine::Random::Seed(seed);
    int k = gm().GetEnemyIndex();
    EXPECT_EQ(k, r < 1 ? 2 : (r < 3 ? 1 : 0)) << "draw " << r;
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 10u) << "every draw from 0 to 9 was tried";
}

TEST_F(ControllerTest, EachWrapOfTheTourMakesEnemiesStrongerAndBoxesBigger) {
  // Every stop is marked as reached beforehand, so that finding them unmarked after the first wrap
  // proves that the wrap cleared them.
  for (auto& island : gm().islandData)
    for (auto& e : island.boatEvents) e->isArrived = true;
  auto& m = gm().enemyModelList;
  m[0].chance = 8;
  m[1].chance = 3;
  m[2].chance = 1;
  struct Wrap {
    float hpUp;
    int ammo;
    float c0, c1, c2;
  };
  // Each wrap adds 50 health and 20 rounds, the rounds starting from 200. Kind 2 gains one point
  // of chance a wrap, taken from kind 0 until that is down to 6 and then from kind 1, so the three
  // still add up to 12.
  const Wrap wraps[] = {{50, 220, 7, 3, 2}, {100, 240, 6, 3, 3}, {150, 260, 6, 2, 4}};
  int tour = 1;
  for (const Wrap& w : wraps) {
    // Three steps go once round the three islands and back to island 0.
    for (int i = 0; i < 3; ++i) gm().SetNextIsland();
    ++tour;
    EXPECT_EQ(gm().tour(), tour);
    EXPECT_EQ(gm().currentIslandIndex, 0);
    // A wrap leaves the wave at -1, before the first one. That is why the test sets it to 0 by
    // hand further down, before it asks for the current wave.
    EXPECT_EQ(gm().currentWave, -1);
    EXPECT_FLOAT_EQ(gm().enemyHpUp, w.hpUp);
    EXPECT_EQ(gm().getAmmoCount, w.ammo);
    EXPECT_FLOAT_EQ(m[0].chance, w.c0) << "tour " << tour;
    EXPECT_FLOAT_EQ(m[1].chance, w.c1) << "tour " << tour;
    EXPECT_FLOAT_EQ(m[2].chance, w.c2) << "tour " << tour;
    for (auto& island : gm().islandData)
      for (auto& e : island.boatEvents) EXPECT_FALSE(e->isArrived) << "armed again";
  }
  EXPECT_EQ(gm().islandsPassed(), 9);
  // An enemy spawned now carries the extra health.
  gm().currentWave = 0;
  gm().RestartWave(1);
  auto fresh = Living(gm().CurrentWave());
  ASSERT_FALSE(fresh.empty());
  auto* e = fresh.back();
  // The spawn picks its kind by chance, so the model is looked up by type to find the base health
  // that the extra 150 was added to.
  int kind = -1;
  for (size_t k = 0; k < m.size(); ++k)
    if (m[k].enemyType == e->currentType) kind = static_cast<int>(k);
  ASSERT_GE(kind, 0);
  EXPECT_FLOAT_EQ(e->enemyHealth->totalHealth, m[kind].maxHP + 150);
}

TEST_F(ControllerTest, AHitToBelowZeroEmptiesTheBarsAndTheNextOneEndsTheGame) {
  // 10 - 15 leaves -5: health is not clamped, only the bars are. The game ends on a hit that finds
  // health already used up, so this first hit leaves it running.
  gm().playerHp = 10;
  gm().PlayerDamage(15);
  EXPECT_FLOAT_EQ(gm().playerHp, -5);
  EXPECT_FLOAT_EQ(gm().playerBoatHealthFill->fillAmount, 0);
  EXPECT_FLOAT_EQ(gm().playerIslandHealthFill->fillAmount, 0);
  EXPECT_FALSE(gm().isGameOver());
  EXPECT_FLOAT_EQ(ui().bloodScreen->color.a, 1) << "the red flash";
  EXPECT_EQ(Time::timeScale, 1);
  gm().PlayerDamage(1);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_TRUE(ui().loosePanel->activeSelf());
  EXPECT_TRUE(ui().revivePanel->activeInHierarchy()) << "the first game over offers the revive";
  EXPECT_FALSE(ui().retryButton->activeInHierarchy());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(gm().deaths(), 1);
  ASSERT_TRUE(game::AdManager::instance);
  EXPECT_TRUE(game::AdManager::instance->customeBannerAd->activeSelf()) << "the banner shows";
  EXPECT_EQ(gm().CurrentPhase(), game::hub::ModeHub::Phase::lost);
}

TEST_F(ControllerTest, AWatchedVideoRevivesOnceThroughTheHubAndTheNextGameOverOffersTheRetry) {
  auto* ads = game::AdManager::instance.get();
  ASSERT_TRUE(ads);
  // Two hits are needed here as well: the first takes 200 down to -300, the second ends the game.
  gm().PlayerDamage(500);
  gm().PlayerDamage(1);
  ASSERT_TRUE(gm().isGameOver());
  // The flag is set before the reward call, so that the reward is taken as a revive.
  ads->isRevive = true;
  ads->SetVideoReward();  // what a video watched to the end calls
  EXPECT_FALSE(gm().isGameOver());
  EXPECT_TRUE(gm().isReviving);
  EXPECT_FLOAT_EQ(gm().playerHp, 200);
  EXPECT_FLOAT_EQ(gm().playerBoatHealthFill->fillAmount, 1);
  EXPECT_FALSE(ui().loosePanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(ads->customeBannerAd->activeSelf());
  RunFrames(5);
  gm().PlayerDamage(500);
  gm().PlayerDamage(1);
  ASSERT_TRUE(gm().isGameOver());
  // The revive does not clear the count of deaths, so this second game over reads 2.
  EXPECT_EQ(gm().deaths(), 2);
  EXPECT_TRUE(ui().retryButton->activeInHierarchy());
  EXPECT_FALSE(ui().revivePanel->activeInHierarchy()) << "one revive a run";
}

TEST_F(ControllerTest, TheDepartureCountdownReadsMinutesAndTwoDigitSeconds) {
  struct Case {
    float t;
    const char* text;
  };
  // Seconds are cut off, not rounded: 75.4 is one minute and 15, and 9.9 stays at 09. A time below
  // one second already reads 0:00.
  for (Case c : {Case{125, "2:05"}, Case{75.4f, "1:15"}, Case{9.9f, "0:09"}, Case{60, "1:00"},
                 Case{0.5f, "0:00"}})
    EXPECT_EQ(game::IslandGameManager::ChangeFloatToTimeString(c.t), c.text) << c.t;
  Anchor();
  ui().ShowTimeToMoveBoat(2.5f);
  RunFrames(1);
  EXPECT_TRUE(ui().timeToMoveBoatText->gameObject()->activeSelf());
  // One frame after 2.5 s a little under that is left, which is cut to 2.
  EXPECT_EQ(ui().timeToMoveBoatText->text, "0:02");
  RunSeconds(2.6f);
  EXPECT_FALSE(ui().timeToMoveBoatText->gameObject()->activeSelf()) << "hidden once it runs out";
  EXPECT_FALSE(gm().isTimeToMoveCount);
}

TEST_F(ControllerTest, AnEnemyMovesOnToAFreePointOfItsOwnWave) {
  // Island 1 is not the current one, so no enemy of the running wave touches these points during
  // the test.
  game::IslandWave* own = gm().WaveAt(1, 0);
  auto& pts = own->enemyPatrolPoint;
  auto point = [&](size_t i) { return pts[i]->gameObject()->GetComponent<game::EnemyPoint>(); };
  // With its own point and the next one claimed, the search has to pass over both and end at index
  // 2.
  point(0)->isTargeted = true;
  point(1)->isTargeted = true;
  engine::Transform* next = gm().GetNewEnemyPoint(pts[0].get(), 1, 0);
  EXPECT_EQ(next, pts[2].get()) << "the first free one that is not its own";
  EXPECT_FALSE(point(0)->isTargeted);
  EXPECT_TRUE(point(2)->isTargeted);
  // With every point claimed the answer is null, and the old claim must survive: it is released
  // only when a new point is found.
  for (auto& p : pts) p->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted = true;
  EXPECT_EQ(gm().GetNewEnemyPoint(pts[0].get(), 1, 0), nullptr);
  EXPECT_TRUE(point(0)->isTargeted) << "none free: its claim stays";
  EXPECT_EQ(gm().GetNewEnemyPoint(pts[0].get(), 1, 99), nullptr) << "no such wave";
}

}  // namespace
}  // namespace island_test
