// The foot enemies' cycle at a point, snipers, cover, freezing at the end of a level, and the
// hand-over between waves.
#include <gtest/gtest.h>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/enemies/EnemyReport.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyCover.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"
#include "game/enemies/EnemyWeapon.h"
#include "tests/support/EnemyFixture.h"

using game::EnemyBase;
using game::EnemyController;
using game::GameManager;
using testing_support::EnemySpec;
using testing_support::LevelSpec2;
using testing_support::WaveSpec2;
using Type = EnemyBase::ENEMY_TYPE;
using State = EnemyBase::ENEMY_STATE;
using GS = GameManager::GAME_STATE;
using LT = game::GameLevelData::LevelType;
using engine::Vec3;

namespace {

// Each test builds a small level from a spec, usually shortens the enemies' cycle with Quick, taps
// to play, then steps frames and reads the enemies' states, poses and points directly. Quick must
// follow StartLevel, because it writes to an enemy that already exists. CountShotsUntil drives the
// frames and relies on NewProjectiles, whose memory in seen_ lasts for the whole test, across
// Restart too. Hit skips aiming and sends damage straight to the enemy, so kills happen at a
// moment the test chooses.
class BehaviourTest : public testing_support::EnemyTest {
 protected:
  // Quick cycles: short look, reload and fire, one projectile an attack.
  static void Quick(EnemyController* e) {
    e->timeStandMax = 0.3f;
    e->dealyShot = 0.1f;
    e->enemyWeapon->timeReload = 0.3f;
    e->enemyWeapon->shootTimeLenght = 0.3f;
    // With one projectile an attack, the number of new projectiles equals the number of attacks,
    // which is what the shot counts below rely on.
    e->enemyWeapon->totalBulletsInRay = 1;
  }
  std::string Pose(EnemyController* e) { return e->enemyAnimator->animator->GetCurrentStateName(); }
  // Runs frames, counting projectiles that appear, until done() or the time is up.
  template <class F>
  int CountShotsUntil(F done, float seconds) {
    // Time is turned into frames at 60 a second, so 20 s is 1200 frames. done() is asked before
    // each frame, so a condition that already holds runs none. Running out of time is not
    // reported: the caller gets the count so far and has to check the outcome itself.
    int frames = static_cast<int>(seconds * 60);
    int shots = 0;
    for (int i = 0; i < frames && !done(); ++i) {
      RunFrames(1);
      shots += NewProjectiles();
    }
    return shots;
  }
  // Projectiles that were not there at the last call (by identity, not by address).
  int NewProjectiles() {
    // The first call counts every projectile already in the scene, so a test that wants only later
    // ones calls it once and drops the result.
    int fresh = 0;
    for (auto* p : Projectiles()) {
      bool known = false;
      // A Ref to a destroyed object reads as null, so a new projectile placed at an old one's
      // address still counts as new.
      for (auto& r : seen_) known = known || r.get() == p;
      if (!known) {
        seen_.push_back(p);
        ++fresh;
      }
    }
    return fresh;
  }
  std::vector<engine::Ref<engine::Object>> seen_;
  // A hit as the player's gun delivers it, on the enemy's torso.
  static void Hit(EnemyController* e, float damage) {
    game::DamageInfo info;
    info.location = e->transform().position() + Vec3(0, 1.2f, 0);
    info.damage = damage;
    // An enemy without hit colliders takes the message on its own object. Otherwise it starts at
    // the first collider and climbs to whichever parent handles HitCallback.
    engine::Object* torso =
        e->hitColliders.empty() ? e->gameObject() : e->hitColliders[0]->gameObject();
    engine::SendMessageUpwards(torso, &game::IHitCallback::HitCallback, info);
  }
};

// The last case, 0 allowed and 1 fired, fixes that the limit takes effect after a shot and not
// before the first one.
struct StandCase {
  int numberStandMax;
  int shots;
};

TEST_F(BehaviourTest, FiresNumberStandMaxTimesAtAPointThenMovesOn) {
  for (StandCase c : {StandCase{3, 3}, StandCase{1, 1}, StandCase{0, 1}}) {
    Restart();
    // The enemy spawns on the first point, so it arrives at once and no walking time enters the
    // count. The second point, 6 units away, gives it somewhere to go afterwards.
    StartLevel(
        {.segments = {{{.enemies = {{.spawn = {0, 0, 20}}}, .points = {{0, 0, 20}, {6, 0, 20}}}}}});
    EnemyController* e = Enemy(0);
    ASSERT_TRUE(e);
    Quick(e);
    e->numberStandMax = c.numberStandMax;
    TapToPlay();
    engine::Transform* a = Point(0);
    engine::Transform* b = Point(1);
    // The run stops in the frame the target changes, so the checks below see the enemy as it sets
    // off: running, its stand count back at 0, and its claim passed from the old point to the new
    // one.
    int shots = CountShotsUntil([&] { return e->nextPatrolTarget.get() == b; }, 20);
    EXPECT_EQ(shots, c.shots) << "numberStandMax " << c.numberStandMax;
    EXPECT_EQ(e->currentState, State::Patrol);
    EXPECT_EQ(Pose(e), "run");
    EXPECT_EQ(e->currentStand, 0);
    EXPECT_FALSE(a->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted);
    EXPECT_TRUE(b->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted);
  }
}

TEST_F(BehaviourTest, WithNoFreePointAnEnemyStaysAndReloadsAgain) {
  StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}}}, .points = {{0, 0, 20}}}}}});
  EnemyController* e = Enemy(0);
  Quick(e);
  TapToPlay();
  // Arrive, look, reload, fire, then nowhere to go: straight back to Reload, skipping the look.
  bool sawReloadAfterShoot = false;
  // Comparing the state with that of the frame before catches a direct step from Shoot to Reload.
  // A look in between that lasted to a frame's end would make last something other than Shoot, and
  // the flag would stay false.
  State last = e->currentState;
  // 240 frames are 4 s, room for several quick cycles of roughly 1 s each.
  for (int i = 0; i < 240; ++i) {
    RunFrames(1);
    if (last == State::Shoot && e->currentState == State::Reload) sawReloadAfterShoot = true;
    EXPECT_NE(e->currentState, State::Patrol) << "frame " << i;
    last = e->currentState;
  }
  EXPECT_TRUE(sawReloadAfterShoot);
  // The enemy keeps its only point as target instead of dropping it when the search for another
  // finds none.
  EXPECT_EQ(e->nextPatrolTarget.get(), Point(0));
}

TEST_F(BehaviourTest, ASniperNeverMovesNorHoldsAPointAndKeepsFiring) {
  Ground();
  StartLevel({.segments = {{{.enemies = {{.prefab = "prefabs/enemies/Sniper",
                                          .type = Type::Sniper,
                                          .spawn = {4, 0, 30}}},
                             .points = {{-4, 0, 20}}}}}});
  EnemyController* e = Enemy(0);
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->nav);  // the template gives it no agent
  RunFrames(2);
  EXPECT_EQ(Pose(e), "stand");  // its pose from the scene's start
  Quick(e);
  TapToPlay();
  // The sniper goes straight to looking on the tap, with no Patrol first, although the level has a
  // free point.
  EXPECT_EQ(e->currentState, State::StandToLook);
  Vec3 at = e->transform().position();
  bool lookedWhileShooting = false;
  // The predicate returns false every time, so the full 8 s run. It serves only to sample the
  // state and pose before each frame.
  int shots = CountShotsUntil(
      [&] {
        if (e->currentState == State::StandToLook && e->timerToStand > 0 && Pose(e) == "shooting")
          lookedWhileShooting = true;
        return false;
      },
      8);
  // Four shots in 8 s cannot come from a single stand, so the sniper must have started its cycle
  // again several times.
  EXPECT_GE(shots, 4);
  EXPECT_TRUE(lookedWhileShooting) << "the pose stays 'shooting' through the look time";
  EXPECT_LT(engine::math::Distance(e->transform().position(), at), 1e-3f);
  EXPECT_FALSE(e->nextPatrolTarget);
  EXPECT_FALSE(Point(0)->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted);
}

// The enemy stands at z 20 and looks towards lower z. What counts is the crate's near face: centre
// 19.2 with depth 0.8 reaches up to 19.6, which is 0.4 in front, while centre 18.1 with the same
// depth ends at 18.5, which is 1.5 away and too far.
struct CoverCase {
  const char* what;
  bool crate;
  Vec3 centre;
  Vec3 size;
  const char* pose;
};

TEST_F(BehaviourTest, CrouchesBehindACrateWithinOneUnitAndStandsInTheOpen) {
  const CoverCase cases[] = {
      {"crate 0.4 in front", true, {0, 0, 19.2f}, {2, 1.1f, 0.8f}, "hiding"},
      {"crate 0.9 in front", true, {0, 0, 18.9f}, {2, 1.1f, 0.4f}, "hiding"},
      {"crate 1.5 in front", true, {0, 0, 18.1f}, {2, 1.1f, 0.8f}, "stand"},
      {"a kerb below the knees", true, {0, 0, 19.4f}, {2, 0.1f, 0.4f}, "stand"},
      {"a crate behind", true, {0, 0, 20.8f}, {2, 1.1f, 0.8f}, "stand"},
      {"open ground", false, {}, {}, "stand"},
  };
  for (const CoverCase& c : cases) {
    Restart();
    // The crate is put down before the level starts, so it is already there when the enemy reaches
    // its point and picks a pose.
    if (c.crate) Crate(c.centre, c.size);
    StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}}}, .points = {{0, 0, 20}}}}}});
    EnemyController* e = Enemy(0);
    TapToPlay();
    // Two frames are enough to arrive, because the spawn and the point coincide.
    RunFrames(2);
    ASSERT_EQ(e->currentState, State::StandToLook) << c.what;
    EXPECT_EQ(Pose(e), c.pose) << c.what;
    // The pose and the enemy's own cover check must agree, so a "hiding" pose without cover, or
    // the reverse, fails here.
    EXPECT_EQ(e->CheckCoverObject(), std::string(c.pose) == "hiding") << c.what;
  }
}

TEST_F(BehaviourTest, TheCoverRayIgnoresTheEnemysOwnHitZones) {
  StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}}}, .points = {{0, 0, 20}}}}}});
  EnemyController* e = Enemy(0);
  TapToPlay();
  RunFrames(2);
  // Without hit zones there would be nothing for the ray to ignore, and the next check would pass
  // without proving anything.
  ASSERT_FALSE(e->hitColliders.empty());
  // Its legs box reaches the ray's height; it still stands in the open.
  EXPECT_FALSE(game::CheckCoverObject(e->transform()));
  // Another body right in front is something to hide behind.
  engine::Object* other = engine::Object::Create("Other");
  // The box is centred 0.7 ahead, inside the one unit that counts as cover, and raised by 0.5 to
  // meet the ray.
  other->transform.SetPosition(e->transform().position() + e->transform().forward() * 0.7f +
                               Vec3(0, 0.5f, 0));
  other->AddComponent<engine::BoxCollider>();
  EXPECT_TRUE(game::CheckCoverObject(e->transform()));
}

TEST_F(BehaviourTest, NothingMovesOnWhileTheLevelIsWonOrLost) {
  for (GS end : {GS::WIN, GS::DEAD}) {
    Restart();
    StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}}, {.spawn = {3, 0, 20}}},
                               .points = {{0, 0, 20}, {3, 0, 20}, {6, 0, 20}}}}}});
    for (size_t i = 0; i < 2; ++i) Quick(Enemy(i));
    // With a limit of 0 the second enemy would leave after one shot, and the point at x 6 is free
    // for it. So the run offers both a further shot and a move that the freeze has to prevent.
    Enemy(1)->numberStandMax = 0;
    TapToPlay();
    // 25 frames are about 0.42 s: past the 0.3 s look, but short of the 0.6 s at which the reload
    // would end.
    RunFrames(25);  // one in Reload, mid-cycle
    // The state is set by hand, without a kill or a death, so the enemies are alive and only the
    // game state can hold them.
    gm()->currentGameState = end;
    std::vector<State> states;
    std::vector<float> timers;
    for (size_t i = 0; i < 2; ++i) {
      states.push_back(Enemy(i)->currentState);
      // The three timers are added up, so the test need not know which one was running when the
      // level ended.
      timers.push_back(Enemy(i)->timerToStand + Enemy(i)->timerToReload + Enemy(i)->timerToShoot);
    }
    // Projectiles already in flight are marked as seen here, so only attacks begun after the end
    // are counted.
    NewProjectiles();
    int fresh = 0;
    // 300 frames are 5 s, several times the length of a quick cycle, so an enemy that was not
    // frozen would show it.
    for (int f = 0; f < 300; ++f) {
      RunFrames(1);
      fresh += NewProjectiles();
    }
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Enemy(i)->currentState, states[i]) << GameManager::StateName(end);
      EXPECT_FLOAT_EQ(Enemy(i)->timerToStand + Enemy(i)->timerToReload + Enemy(i)->timerToShoot,
                      timers[i]);
    }
    EXPECT_EQ(fresh, 0) << "no new attack starts";
  }
}

// A wave of -1 means the segment has been entered but none of its waves has begun. In the winning
// case segment 1 lies one past the only segment, 0.
struct NextCase {
  const char* what;
  LevelSpec2 spec;
  int wave, segment;
  GS state;
};

TEST_F(BehaviourTest, TheLastKillOfAWaveStartsWhatComesNextAtOnce) {
  // Each wave gets one enemy standing on its own point, so a single kill finishes it.
  auto one = [](Vec3 at) { return WaveSpec2{.enemies = {{.spawn = at}}, .points = {at}}; };
  const NextCase cases[] = {
      {"next wave", {.segments = {{one({0, 0, 20}), one({2, 0, 22})}}}, 1, 0, GS::PLAYER_MOVING},
      {"next segment",
       {.segments = {{one({0, 0, 20})}, {one({2, 0, 22})}}},
       -1,
       1,
       GS::PLAYER_MOVING},
      {"the win", {.segments = {{one({0, 0, 20})}}}, -1, 1, GS::WIN},
  };
  for (const NextCase& c : cases) {
    Restart();
    StartLevel(c.spec);
    TapToPlay();
    RunFrames(2);
    EnemyController* e = Enemy(0);
    // No frame runs between the hit and the four checks below, so the death, the wave count and
    // the change of game state must all happen inside this call.
    Hit(e, 1000);
    EXPECT_EQ(e->currentState, State::Die) << c.what;
    EXPECT_EQ(level().currentWave, c.wave) << c.what;
    EXPECT_EQ(level().currentSegment, c.segment) << c.what;
    EXPECT_EQ(gm()->currentGameState, c.state) << c.what;
    RunFrames(1);
    if (c.wave == 1) {
      // The dead enemy has left the list, so the single entry, and Enemy(0) below, is the
      // newcomer; e still refers to the body.
      ASSERT_EQ(level().enemyControlList.size(), 1u) << "the next wave comes without delay";
      EXPECT_EQ(Enemy(0)->currentState, State::Patrol);
    }
  }
}

TEST_F(BehaviourTest, ADeadEnemyLiesDownFreesItsPointAndIsRemovedLater) {
  StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}}, {.spawn = {4, 0, 20}}},
                             .points = {{0, 0, 20}, {4, 0, 20}}}}}});
  EnemyController* e = Enemy(0);
  Quick(e);
  TapToPlay();
  // Killed while waiting out dealyShot: the shot never leaves.
  e->dealyShot = 5;
  // The run stops as soon as Shoot is entered. The 5 s delay set after Quick replaces its 0.1 s,
  // so the enemy is hit before its projectile exists.
  CountShotsUntil([&] { return e->currentState == State::Shoot; }, 5);
  size_t flying = Projectiles().size();
  // The Ref turns null once the object is destroyed, which lets the end of the test ask safely
  // whether the body is gone.
  engine::Ref<engine::Object> body = e->gameObject();
  Hit(e, 1000);
  EXPECT_EQ(e->currentState, State::Die);
  std::string pose = Pose(e);
  EXPECT_TRUE(pose == "die01" || pose == "die02" || pose == "die03") << pose;
  for (auto& c : e->hitColliders) EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(e->nav->enabled());
  EXPECT_FALSE(Point(0)->gameObject()->GetComponent<game::EnemyPoint>()->isTargeted);
  // The segment's count and the list both drop from two to one at the hit itself, while the body
  // is still in the scene.
  EXPECT_EQ(level().currentEnemyInSegment, 1);
  EXPECT_EQ(level().enemyControlList.size(), 1u);
  // 2.9 s and then 0.2 s more close in on the removal from both sides: the body must last just
  // under 3 s and be gone by 3.1 s.
  RunSeconds(2.9f);
  EXPECT_TRUE(body);
  EXPECT_LE(Projectiles().size(), flying);
  RunSeconds(0.2f);
  EXPECT_FALSE(body);
}

TEST_F(BehaviourTest, ALandedRopeSoldierWithNoFreePointFightsWhereItStands) {
  StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}}}, .points = {{0, 0, 20}}}}}},
             {0, 0, 0});
  EnemyController* e = Enemy(0);
  e->currentType = Type::SodierFromCop;
  e->StayInCop();
  EXPECT_EQ(Pose(e), "shengjiang");
  // The test does by hand what a landing does: it places the soldier, calls Init, then sends it
  // off with a null point, the case where none is free.
  e->transform().SetPosition({5, 0, 15});
  e->Init();
  e->TargetToPatrol(nullptr);
  EXPECT_EQ(e->currentState, State::StandToLook);
  EXPECT_FALSE(e->nextPatrolTarget);
  Vec3 f = e->transform().forward();
  // This is the direction from (5, 0, 15) to the origin. A dot product above 0.999 allows an error
  // of about 2.5 degrees.
  Vec3 want = glm::normalize(Vec3(-5, 0, -15));
  EXPECT_GT(glm::dot(f, want), 0.999f);
  Quick(e);
  RunSeconds(1.5f);
  EXPECT_LT(engine::math::Distance(e->transform().position(), {5, 0, 15}), 1e-3f);
}

TEST_F(BehaviourTest, ABossStaysHiddenUntilItsWaveThenMakesItsEntrance) {
  engine::Object* cam = engine::Object::Create("Camera");
  auto* behaviour = cam->AddComponent<game::CameraBehaviour>();
  behaviour->bossPosition = &engine::Object::Create("BossPosition")->transform;
  behaviour->bossRotation = &engine::Object::Create("BossRotation")->transform;
  StartLevel({.type = LT::PLAYER_BOSS,
              .segments = {{{.enemies = {{.prefab = "prefabs/enemies/Boss0",
                                          .type = Type::Boss0,
                                          .spawn = {0, 0, 30}},
                                         {.spawn = {4, 0, 26}}},
                             .points = {{0, 0, 25}, {4, 0, 24}}}}}});
  // The camera behaviour has to be in place before the tap, because the boss's entrance switches
  // it to LookBoss.
  gm()->cameraBehavior = behaviour;
  EnemyController* boss = Enemy(0);
  EnemyController* guard = Enemy(1);
  ASSERT_TRUE(boss && guard);
  RunFrames(2);
  EXPECT_FALSE(boss->gameObject()->activeSelf());
  EXPECT_TRUE(guard->gameObject()->activeSelf());

  TapToPlay();
  EXPECT_TRUE(boss->gameObject()->activeSelf());
  // The tap itself activates the boss and leaves it in birth. The following frame starts the clip
  // and drops the state to None, so the two checks must stand on either side of that frame.
  EXPECT_EQ(boss->currentState, State::birth);
  RunFrames(1);
  EXPECT_EQ(boss->currentState, State::None);
  EXPECT_EQ(Pose(boss), "birth");
  EXPECT_EQ(behaviour->cameraState, game::CameraBehaviour::CAMERA_STATE::LookBoss);
  EXPECT_EQ(gm()->currentGameState, GS::READY);

  // With the frame already run this makes about 2.3 s, still inside the clip; the 0.3 s further on
  // carries it past 2.5 s. Until then the player and the guard wait as well.
  RunSeconds(2.3f);  // the clip lasts 2.5 s
  EXPECT_EQ(gm()->currentGameState, GS::READY);
  EXPECT_EQ(guard->currentState, State::None);
  RunSeconds(0.3f);
  EXPECT_EQ(gm()->currentGameState, GS::PLAYER_MOVING);
  EXPECT_EQ(boss->currentState, State::Patrol);
  EXPECT_EQ(guard->currentState, State::Patrol);
  EXPECT_EQ(boss->nextPatrolTarget.get(), Point(0));

  // A later wave sets the living enemies going again; the boss does not replay its entrance.
  boss->Init();
  // A second Init gives Patrol and not birth, so the entrance is tied to the boss's first start.
  EXPECT_EQ(boss->currentState, State::Patrol);
}

TEST_F(BehaviourTest, KillingABossWinsAtOnceAndClearsTheWave) {
  LevelSpec2 spec{.type = LT::PLAYER_BOSS,
                  .segments = {{{.enemies = {{.prefab = "prefabs/enemies/Boss1",
                                              .type = Type::Boss1,
                                              .spawn = {0, 0, 30},
                                              .hp = 800},
                                             {.spawn = {4, 0, 26}},
                                             {.spawn = {-4, 0, 26}}},
                                 .points = {{0, 0, 25}, {4, 0, 24}, {-4, 0, 24}}}}}};
  StartLevel(spec);
  EnemyController* boss = Enemy(0);
  // The guards are held by Ref because the win destroys them, and a plain pointer could not be
  // tested afterwards.
  engine::Ref<engine::Object> guard1 = Enemy(1)->gameObject();
  engine::Ref<engine::Object> guard2 = Enemy(2)->gameObject();
  TapToPlay();
  // 2.7 s outlasts the entrance, so the boss is already patrolling when it is hit.
  RunSeconds(2.7f);
  ASSERT_EQ(boss->currentState, State::Patrol);
  // 799 of 800 leaves one hit point, which shows that the win needs the death itself and not
  // merely heavy damage.
  Hit(boss, 799);
  EXPECT_NE(gm()->currentGameState, GS::WIN);
  Hit(boss, 1);
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
  // The list is empty straight after the hit, while the guards' objects are only checked one frame
  // later.
  EXPECT_TRUE(level().enemyControlList.empty());
  RunFrames(1);
  EXPECT_FALSE(guard1);
  EXPECT_FALSE(guard2);
  EXPECT_TRUE(boss->gameObject());  // the body falls and goes 3 s later
}

TEST_F(BehaviourTest, ABossKilledLastInItsWaveLetsNoLaterWaveCome) {
  StartLevel(
      {.type = LT::PLAYER_BOSS,
       .segments = {{{.enemies = {{.prefab = "prefabs/enemies/Boss2",
                                   .type = Type::Boss2,
                                   .spawn = {0, 0, 30}}},
                      .points = {{0, 0, 25}}},
                     {.enemies = {{.spawn = {4, 0, 26}}}, .points = {{4, 0, 24}}, .delay = 1}}}});
  TapToPlay();
  RunSeconds(2.7f);
  Hit(Enemy(0), 5000);
  EXPECT_EQ(gm()->currentGameState, GS::WIN);
  // 2 s is twice the second wave's delay, so that wave would have appeared by now if the win had
  // not stopped it.
  RunSeconds(2);
  EXPECT_TRUE(level().enemyControlList.empty());
  // The boss's body may still be lying there, so one controller is allowed; a soldier from the
  // second wave would make two.
  EXPECT_TRUE(engine::Object::FindObjectsOfType<EnemyController>().size() <= 1u);
}

TEST_F(BehaviourTest, ReportListsEveryLivingEnemy) {
  StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}},
                                         {.prefab = "prefabs/enemies/Sniper",
                                          .type = Type::Sniper,
                                          .spawn = {6, 0, 30}}},
                             .points = {{0, 0, 20}}}}}});
  TapToPlay();
  RunFrames(3);
  // A hit of 30 leaves 70, so the report has to show current health and not the starting value.
  Hit(Enemy(0), 30);
  nlohmann::ordered_json r = nlohmann::ordered_json::object();
  game::WriteEnemyReport(r);
  ASSERT_EQ(r["enemies"].size(), 2u);
  EXPECT_EQ(r["enemies"][0]["type"], "Soldier");
  EXPECT_EQ(r["enemies"][0]["state"], "StandToLook");
  EXPECT_FLOAT_EQ(r["enemies"][0]["health"].get<float>(), 70);
  EXPECT_EQ(r["enemies"][0]["patrolPoint"]["name"], "S0W0Point0");
  EXPECT_EQ(r["enemies"][1]["type"], "Sniper");
  // A sniper holds no point, and the report writes null for it instead of leaving the key out.
  EXPECT_TRUE(r["enemies"][1]["patrolPoint"].is_null());
}

}  // namespace
