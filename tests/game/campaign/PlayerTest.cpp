// The player character on small levels: runs on the navmesh, corner turns, the supply stop and
// what closing it starts, postures while paused, death and revive, vehicles, purchases, rope.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/Rope.h"
#include "game/campaign/SupplyManager.h"
#include "tests/game/campaign/CampaignScene.h"

using game::CameraBehaviour;
using game::GameCamera;
using game::GameLevelData;
using game::GameManager;
using testing_support::PathNode;
using GS = GameManager::GAME_STATE;
using LT = GameLevelData::LevelType;
using CS = CameraBehaviour::CAMERA_STATE;
using Dir = GameCamera::CAM_DIRECTION;

namespace {

// Drives the player character through a small built scene and reads the outcome from the live game
// objects. Except for the rope test, each test first calls StartScene with a level description and
// one list of path nodes per segment. It then taps to play or calls the player directly, lets
// simulated time pass and checks game state, posture, camera and level counters. ReachSupply is
// the usual bridge between the tap and the checks at cover.
class PlayerTest : public testing_support::CampaignSceneTest {
 protected:
  // Steps the scene until the game state is SUPPLY or the given seconds run out. Callers assert
  // the result, so later checks do not run against a player who is still on the way.
  bool ReachSupply(float seconds = 10) {
    return RunUntil([this] { return gm().currentGameState == GS::SUPPLY; }, seconds);
  }
  engine::Vec3 Pos() { return player().transform().position(); }
};

TEST_F(PlayerTest, RunsThePathNodeByNodeOnTheNavmesh) {
  // A node is an x, z pair on the ground: the last one, {4, 14}, is checked below as the position
  // (4, 0, 14).
  StartScene({.segments = {{{.enemies = 1}}}}, {{{0, 4}, {4, 8}, {4, 14}}});
  gm().TapToPlay();
  EXPECT_EQ(gm().currentGameState, GS::PLAYER_MOVING);
  EXPECT_FALSE(gm().isTimeCount);
  EXPECT_EQ(rig().cameraState, CS::ThirdPerson);
  EXPECT_FALSE(Find("Aim"));
  EXPECT_TRUE(player().nav->isOnNavMesh());
  RunFrames(1);
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "run");
  // The index moves to 1 at the moment node 0 is reached, so flag 0 is set, flag 1 is not, and the
  // player is still within 0.35 of the first node.
  ASSERT_TRUE(RunUntil([this] { return player().currentPathIndex == 1; }, 5));
  EXPECT_TRUE(player().reachNode[0]);
  EXPECT_FALSE(player().reachNode[1]);
  EXPECT_LE(engine::math::Distance(Pos(), {0, 0, 4}), 0.35f);
  ASSERT_TRUE(ReachSupply());
  // The index stays on the last node, 2 of 0 to 2, instead of stepping past the end of the path.
  EXPECT_EQ(player().currentPathIndex, 2);
  EXPECT_EQ(player().reachNode, std::vector<bool>({true, true, true}));
  EXPECT_LE(engine::math::Distance(Pos(), {4, 0, 14}), 0.35f);
  // This message marks the fallback used without a navmesh, so its absence shows that the agent
  // did the walking.
  EXPECT_FALSE(log.Contains("walking straight"));
}

TEST_F(PlayerTest, AOneNodePathOpensTheSupplyAndClosingItStartsNoExtraWave) {
  StartScene({.segments = {{{.enemies = 1}, {.enemies = 2}}}}, {{{0, 5}}});
  gm().TapToPlay();
  ASSERT_TRUE(ReachSupply());
  EXPECT_TRUE(Find("Supply"));
  EXPECT_TRUE(Find("Aim"));
  EXPECT_EQ(player().currentPathIndex, 0);
  RunFrames(1);
  EXPECT_EQ(player().PostureName(), std::string("Cover"));

  menu().ShowSupply(false);
  EXPECT_EQ(gm().currentGameState, GS::COVER);
  EXPECT_TRUE(gm().isTimeCount);
  // The counter covers the whole segment, 1 + 2 = 3, although only the first wave's single enemy
  // has been spawned.
  EXPECT_EQ(level().currentEnemyInSegment, 3);
  RunSeconds(3);
  // Wave 1 waits for wave 0 to be cleared.
  EXPECT_EQ(level().currentWave, 0);
  EXPECT_EQ(level().enemyControlList.size(), 1u);
}

// The run ends at node index 1 instead of 0, and that makes closing the supply start wave 1 while
// wave 0's enemy still lives. Both waves then stand together, 1 + 2 = 3.
TEST_F(PlayerTest, ClosingTheSupplyAfterALongerRunStartsTheNextWave) {
  StartScene({.segments = {{{.enemies = 1}, {.enemies = 2}}}}, {{{0, 3}, {0, 6}}});
  gm().TapToPlay();
  ASSERT_TRUE(ReachSupply());
  menu().ShowSupply(false);
  EXPECT_EQ(level().currentWave, 1);
  RunFrames(2);
  EXPECT_EQ(level().enemyControlList.size(), 3u);
}

// One path with the camera direction and angle expected when the run is over. A node's optional
// third value is the tag that asks for a turn.
struct TurnCase {
  const char* name;
  std::vector<PathNode> path;
  Dir direction;
  float rotate;
  // GoogleTest finds this function by argument lookup and prints the case name in its messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class CornerTest : public PlayerTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(CornerTest, OnlyNodesOnTheWayTurnTheCamera) {
  StartScene({.segments = {{{.enemies = 1}}}}, {GetParam().path});
  gm().TapToPlay();
  ASSERT_TRUE(ReachSupply());
  EXPECT_EQ(cam().currentDirection, GetParam().direction);
  EXPECT_FLOAT_EQ(cam().currentCamRotate, GetParam().rotate);
}

// Turns add up along the way and the last node's tag never counts. LeftAndRight turns by -90 and
// then by +90, so it ends at 0 and UP. RightThenLastIgnored stops at 90, where counting both tags
// would give 180. With a single node, that node is also the last.
INSTANTIATE_TEST_SUITE_P(
    Paths, CornerTest,
    testing::Values(
        TurnCase{"LastNodeTagIgnored", {{0, 3}, {0, 6, "TurnRight"}}, Dir::UP, 0},
        TurnCase{
            "RightThenLastIgnored", {{0, 3, "TurnRight"}, {4, 3, "TurnRight"}}, Dir::RIGHT, 90},
        TurnCase{"LeftAndRight", {{0, 3, "TurnLeft"}, {-4, 3, "TurnRight"}, {-4, 7}}, Dir::UP, 0},
        TurnCase{"OneNodeTagged", {{0, 3, "TurnLeft"}}, Dir::UP, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The pause flag holds back the posture but not the game state: a press still leads to SHOOTING
// and a release to COVER while the body keeps its old posture.
TEST_F(PlayerTest, WhilePausedThePostureCallsDoNothing) {
  StartScene({.segments = {{{.enemies = 1}}}}, {{{0, 3}}});
  gm().TapToPlay();
  ASSERT_TRUE(ReachSupply());
  menu().ShowSupply(false);
  RunFrames(1);
  ASSERT_EQ(player().PostureName(), std::string("Cover"));
  ui().isPause = true;
  Press();
  RunFrames(5);
  EXPECT_EQ(gm().currentGameState, GS::SHOOTING);
  EXPECT_EQ(player().PostureName(), std::string("Cover"));
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "cover");
  // The press is still held, so one frame without the flag is enough for the posture to catch up
  // with the state, with no new press.
  ui().isPause = false;
  RunFrames(1);
  EXPECT_EQ(player().PostureName(), std::string("Stand"));
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "shoot");
  ui().isPause = true;
  Release();
  RunFrames(2);
  EXPECT_EQ(gm().currentGameState, GS::COVER);
  EXPECT_EQ(player().PostureName(), std::string("Stand"));
}

TEST_F(PlayerTest, TheCoverBoxIsSmallerAndStaysOnTheFeet) {
  StartScene({.segments = {{{.enemies = 1}}}}, {{{0, 3}}});
  engine::BoxCollider* box = player().PostureBox();
  player().Cover();
  EXPECT_EQ(box->size(), engine::Vec3(1, 0.75f, 1));
  // Shrinking the box about a fixed centre would lift it off the ground, so its centre has to move
  // down together with the height.
  EXPECT_FLOAT_EQ(box->bounds().min().y, 0);
  // A shot at chest height passes over the crouched body and hits the standing one.
  engine::Ray chest{{0, 1.5f, -5}, {0, 0, 1}};
  engine::RaycastHit hit;
  // The ray runs at height 1.5, above the 0.75 box and below the 1.9 one, so only the posture
  // decides between a miss and a hit.
  EXPECT_FALSE(engine::Physics::Raycast(chest, hit, 20));
  player().Fire();
  EXPECT_EQ(box->size(), engine::Vec3(1, 1.9f, 1));
  EXPECT_TRUE(engine::Physics::Raycast(chest, hit, 20));
}

TEST_F(PlayerTest, TheDeadCannotBeHitUntilRespawned) {
  StartScene({.segments = {{{.enemies = 1}}}}, {{{0, 3}}});
  engine::Ray shot{{0, 1, -5}, {0, 0, 1}};
  engine::RaycastHit hit;
  // This first hit proves that the ray is aimed at the body, so the later miss can only come from
  // the death.
  ASSERT_TRUE(engine::Physics::Raycast(shot, hit, 20));
  player().DieAnimation();
  RunFrames(1);
  EXPECT_FALSE(engine::Physics::Raycast(shot, hit, 20));
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "die");
  player().Respawn();
  EXPECT_TRUE(engine::Physics::Raycast(shot, hit, 20));
}

TEST_F(PlayerTest, InAVehicleTheCharacterStandsAndTheAimStaysVisible) {
  StartScene({.type = LT::PLAYER_CAR, .segments = {{{.enemies = 1}}}}, {{{0, 0}}});
  RunFrames(1);
  EXPECT_EQ(player().animatorController->GetCurrentStateName(), "standCar");
  // With the agent off nothing steers the character, which is why its position after two seconds
  // can be compared exactly.
  EXPECT_FALSE(player().nav->enabled());
  EXPECT_EQ(rig().cameraState, CS::Jeep);
  ui().aim->SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(Find("Aim"));
  engine::Vec3 before = Pos();
  gm().TapToPlay();
  RunSeconds(2);
  EXPECT_EQ(Pos(), before);
  EXPECT_TRUE(player().patrolPath.empty());
}

TEST_F(PlayerTest, TheTrainSlidesWithTheCameraThenShootsFromTheNewPlace) {
  StartScene({.type = LT::PLAYER_TRAIN, .segments = {{{.enemies = 1}}, {{.enemies = 1}}}},
             {{{0, 0}}, {{12, 0}}});
  gm().TapToPlay();
  EXPECT_EQ(rig().cameraState, CS::Train);
  // The loop runs over a copy because Dead takes the enemy out of enemyControlList, which would
  // invalidate an iterator into the list itself.
  for (auto& e : std::vector(level().enemyControlList)) e->Dead();
  EXPECT_EQ(rig().cameraState, CS::TrainMove);
  EXPECT_EQ(gm().currentGameState, GS::SHOOTING);  // the fight goes on while sliding
  engine::Transform& mainCam = engine::Camera::main()->transform();
  // The slide takes about five seconds. At 2.5 s the camera must be between the two places with no
  // wave started (-1), and at 5.1 s everything has arrived at x 12 and wave 0 runs.
  RunSeconds(2.5f);
  EXPECT_GT(mainCam.position().x, 1);
  EXPECT_LT(mainCam.position().x, 12);
  EXPECT_EQ(level().currentWave, -1);
  RunSeconds(2.6f);
  EXPECT_FLOAT_EQ(level().playerCar->position().x, 12);
  EXPECT_FLOAT_EQ(Find("TrainCamera")->transform.position().x, 12);
  EXPECT_FLOAT_EQ(Find("TrainCamera")->transform.position().z, testing_support::kTrainAnchor.z);
  EXPECT_EQ(rig().cameraState, CS::Train);
  EXPECT_EQ(level().currentWave, 0);
  EXPECT_EQ(level().currentEnemyInSegment, 1);
}

TEST_F(PlayerTest, BuyingAHatOrAShieldRefillsBothLayersAndShowsTheItem) {
  StartScene({.segments = {{{.enemies = 1}}}}, {{{0, 3}}});
  // Both layers start almost empty, so the refill to 25 and 50 is visible in each, although only
  // the hat is bought here.
  gm().currentHat = 1;
  gm().currentShield = 2;
  player().GetHat();
  EXPECT_EQ(gm().supplyManager->hasHat, 1);
  EXPECT_FLOAT_EQ(gm().currentHat, 25);
  EXPECT_FLOAT_EQ(gm().currentShield, 50);
  EXPECT_TRUE(Find("Green"));
  EXPECT_TRUE(Find("HatIcon"));
  EXPECT_FALSE(Find("ShieldIcon"));
  EXPECT_FLOAT_EQ(player().healthBar->shieldFill(), 1);
  player().GetShield();
  EXPECT_EQ(gm().supplyManager->hasShied, 1);
  EXPECT_TRUE(Find("ShieldIcon"));
  // Nothing held: the supply stop hides the bar.
  gm().supplyManager->hasHat = gm().supplyManager->hasShied = 0;
  player().InitSupply();
  EXPECT_FALSE(Find("Green"));
}

TEST_F(PlayerTest, WithoutANavmeshTheCharacterStillReachesCover) {
  StartScene({.segments = {{{.enemies = 1}}}}, {{{0, 3}}});
  // The ground carries the navmesh; the frame after Destroy lets the removal take effect before
  // the run starts.
  engine::Object::Destroy(Find("Ground"));
  RunFrames(1);
  gm().TapToPlay();
  ASSERT_TRUE(ReachSupply(5));
  // A count of one shows that the fallback is logged once and not on each frame of the walk.
  EXPECT_EQ(log.Count("walking straight"), 1);
}

TEST_F(PlayerTest, TheRopeHangsItsSegmentsStraightDown) {
  engine::Object* anchor = engine::Object::Create("Rope");
  anchor->transform.SetPosition({2, 10, -1});
  auto* rope = anchor->AddComponent<game::Rope>();
  for (int i = 0; i < 4; ++i) {
    engine::Object* s = engine::Object::Create("Segment" + std::to_string(i));
    s->SetActive(false);
    rope->ts.push_back(&s->transform);
  }
  rope->StartGen();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(rope->ts[i]->gameObject()->activeSelf());
    // The first segment sits at the anchor and each next one hangs 0.75 lower: 10, 9.25, 8.5 and
    // 7.75.
    EXPECT_EQ(rope->ts[i]->position(), engine::Vec3(2, 10 - 0.75f * i, -1));
  }
  rope->Hide();
  for (auto& t : rope->ts) EXPECT_FALSE(t->gameObject()->activeSelf());
}

}  // namespace
