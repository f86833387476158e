// The level camera: drag aiming and its clamps by mode, corner turns, the follow, win and death
// placements, the ready and boss views, and the pause.
#include <gtest/gtest.h>

#include "engine/content/Settings.h"
#include "engine/input/Input.h"
#include "tests/game/campaign/CampaignScene.h"

using engine::Vec3;
using game::CameraBehaviour;
using game::GameCamera;
using game::GameLevelData;
using game::GameManager;
using testing_support::kDieAnchor;
using testing_support::kTpsAnchor;
using testing_support::kWinAnchor;
using GS = GameManager::GAME_STATE;
using LT = GameLevelData::LevelType;
using CS = CameraBehaviour::CAMERA_STATE;
using Dir = GameCamera::CAM_DIRECTION;
namespace math = engine::math;

namespace {

// Plays a small campaign scene and compares the camera's angles, state and position with worked
// values for each mode, direction and view. Start builds the scene for a level type, Shoot enters
// the shooting state, and Drag feeds one finger's touch through the input system; the
// parameterized fixtures reuse these with tables of cases. Order matters: the stored sensitivity
// is written before Start, and Shoot comes before Drag, because a drag turns the aim only while
// shooting. Other tests set angles, turns or game states directly and run frames so that the
// camera catches up.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public testing_support::CampaignSceneTest {
 protected:
  // The scene has one segment with one enemy, and only the level type varies between tests. The
  // level data is asserted because Shoot reads its type.
  void Start(LT type = LT::PLAYER_RUN) {
    StartScene({.type = type, .segments = {{{.enemies = 1}}}}, {{{0, 3}}});
    ASSERT_TRUE(gm().levelData);
  }
  // The player fires from cover in the mode the level type gives.
  void Shoot() {
    // Only the run level needs the rig switched by hand; for the car and train levels the game
    // state alone is changed.
    if (gm().levelData->currentLevelType == LT::PLAYER_RUN) rig().Switch3RD();
    gm().currentGameState = GS::SHOOTING;
  }
  // One finger dragged by (dx, dy) pixels in one frame.
  void Drag(float dx, float dy) {
    // Touch down, move and up each get their own frame, so the whole distance arrives as a single
    // frame's movement.
    Vec2 at{600, 400};
    engine::InputInjector::TouchDown(0, at);
    RunFrames(1);
    engine::InputInjector::TouchMove(0, at + Vec2(dx, dy));
    RunFrames(1);
    engine::InputInjector::TouchUp(0, at + Vec2(dx, dy));
    RunFrames(1);
  }
  using Vec2 = engine::Vec2;
};

TEST_F(CameraTest, AHundredPixelDragInOneFrameTurnsTheAimFiveDegrees) {
  Start();
  Shoot();
  float h = cam().angleH, v = cam().angleV;
  Drag(100, 0);
  EXPECT_NEAR(cam().angleH - h, 5, 1e-4f);
  EXPECT_FLOAT_EQ(cam().angleV, v);
  // The scale is 0.05 degrees a pixel: 100 pixels gave 5 degrees, and -40 give -2. Each drag
  // leaves the other axis at zero.
  Drag(0, -40);
  EXPECT_NEAR(cam().angleV - v, -2, 1e-4f);
  // The aim view follows the angles.
  Vec3 e = cam().transform().eulerAngles();
  // DeltaAngle compares around the circle, since an Euler angle may come back as 358 where -2 is
  // meant. Pitch has the opposite sign to angleV: an angleV of -2 is an x rotation of 2.
  EXPECT_NEAR(math::DeltaAngle(e.y, cam().angleH + cam().currentCamRotate), 0, 1e-3f);
  EXPECT_NEAR(math::DeltaAngle(e.x, -cam().angleV), 0, 1e-3f);
}

// The player's aim sensitivity ("AimSensitivity", hundredths) scales the same drag.
struct SensitivityCase {
  int stored;  // -1: absent
  float degrees;
  friend void PrintTo(const SensitivityCase& c, std::ostream* os) { *os << "stored " << c.stored; }
};
class AimSensitivityTest : public CameraTest,
                           public testing::WithParamInterface<SensitivityCase> {};

TEST_P(AimSensitivityTest, TheStoredSensitivityScalesTheTurn) {
  // Written before the scene is built, so the value is in place when the camera starts. -1 writes
  // nothing and tests the default.
  if (GetParam().stored >= 0) engine::Settings::SetInt("AimSensitivity", GetParam().stored);
  Start();
  Shoot();
  float h = cam().angleH;
  Drag(100, 0);
  EXPECT_NEAR(cam().angleH - h, GetParam().degrees, 1e-3f);
}

// The turn is 5 degrees times the stored value over 100, so 200 gives 10. The results for 0 and
// 5000 equal those for 25 and 400, which are the ends of the accepted range. The largest turn, 20
// degrees, stays inside the foot limit of 30, so the angle clamp does not hide the scale.
INSTANTIATE_TEST_SUITE_P(Stored, AimSensitivityTest,
                         testing::Values(SensitivityCase{-1, 5}, SensitivityCase{25, 1.25f},
                                         SensitivityCase{200, 10}, SensitivityCase{400, 20},
                                         SensitivityCase{5000, 20}, SensitivityCase{0, 1.25f}));

TEST_F(CameraTest, DraggingOutsideShootingTurnsNothing) {
  Start();
  // The rig is switched as in Shoot, so the game state is what blocks the drag. While shooting,
  // these 300 and 200 pixels would be 15 and 10 degrees.
  rig().Switch3RD();
  gm().currentGameState = GS::SUPPLY;
  Drag(300, 200);
  EXPECT_FLOAT_EQ(cam().angleH, 0);
  EXPECT_FLOAT_EQ(cam().angleV, 0);
}

struct ClampCase {
  const char* name;
  LT type;
  float dx, dy;  // pixels in one frame
  // Expected angles after the drag, in degrees.
  float angleH, angleV;
  friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
};

class ClampTest : public CameraTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, TheAimStopsAtItsLimits) {
  const ClampCase& c = GetParam();
  Start(c.type);
  // Scene values move the foot and jeep limits, never the train's.
  if (c.type == LT::PLAYER_TRAIN) {
    // With limits of 80 in the scene values, a train that read them would turn past the 50
    // expected here.
    cam().minHorizontalAngle = cam().minVerticalAngle = -80;
    cam().maxHorizontalAngle = cam().maxVerticalAngle = cam().targetMaxVerticalAngle = 80;
  }
  Shoot();
  Drag(c.dx, c.dy);
  EXPECT_FLOAT_EQ(cam().angleH, c.angleH);
  EXPECT_FLOAT_EQ(cam().angleV, c.angleV);
}

// 4000 pixels ask for 200 degrees, far past each limit, so those cases end on the limit itself:
// -60 to 30 on foot and in the jeep, -50 to 50 on the train. FootInside asks for 10 degrees each
// way and gets them unclamped.
INSTANTIATE_TEST_SUITE_P(
    Modes, ClampTest,
    testing::Values(ClampCase{"FootRightUp", LT::PLAYER_RUN, 4000, 4000, 30, 30},
                    ClampCase{"FootLeftDown", LT::PLAYER_RUN, -4000, -4000, -60, -60},
                    ClampCase{"FootInside", LT::PLAYER_RUN, 200, -200, 10, -10},
                    ClampCase{"JeepRightUp", LT::PLAYER_CAR, 4000, 4000, 30, 30},
                    ClampCase{"JeepLeftDown", LT::PLAYER_CAR, -4000, -4000, -60, -60},
                    ClampCase{"TrainRightUp", LT::PLAYER_TRAIN, 4000, 4000, 50, 50},
                    ClampCase{"TrainLeftDown", LT::PLAYER_TRAIN, -4000, -4000, -50, -50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TheAimViewSitsOverTheShoulder) {
  Start();
  Shoot();
  cam().angleH = 20;
  cam().angleV = 10;
  cam().currentCamRotate = 90;
  RunFrames(1);
  // Pitch is -angleV, and yaw is angleH plus the corner turn: 20 + 90 = 110.
  engine::Quat r = math::Euler(-10, 110, 0);
  Vec3 p = player().transform().position();
  // The pivot is 1.7 above the player, and the yaw leaves that vertical offset unchanged. From
  // there the camera sits 0.4 to the side and 2 back, turned by the full aim rotation.
  ExpectNear(cam().transform().position(),
             p + math::Euler(0, 20, 0) * Vec3(0, 1.7f, 0) + r * Vec3(0.4f, 0, -2));
  EXPECT_LT(math::Angle(cam().transform().rotation(), r), 0.1f);
}

TEST_F(CameraTest, TheVehicleViewsRideTheVehicle) {
  Start(LT::PLAYER_TRAIN);
  Shoot();
  level().playerCar->SetPosition({3, 1, 2});
  // With both angles at zero the offsets add up unturned: 1.7 times 1.5 is 2.55 for the pivot, and
  // 2 back plus 2 more is -4. The camera should end at (3.4, 5.55, -2).
  cam().angleH = 0;
  cam().angleV = 0;
  RunFrames(1);
  // Train: pivot 1.5 times up, camera 2 higher and 2 further back.
  ExpectNear(cam().transform().position(), Vec3(3, 1, 2) + Vec3(0, 2.55f, 0) + Vec3(0.4f, 2, -4));
}

struct TurnCase {
  const char* name;
  std::string turns;  // L and R in order
  Dir direction;
  float rotate;
  Vec3 offset;  // from the follow anchor t = (0, 2.5, -4)
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class TurnTest : public CameraTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, CornersTurnTheDirectionAndTheTrailingOffset) {
  const TurnCase& c = GetParam();
  Start();
  // Any letter other than L turns right.
  for (char t : c.turns) t == 'L' ? cam().TurnLeftCam() : cam().TurnRightCam();
  EXPECT_EQ(cam().currentDirection, c.direction);
  EXPECT_FLOAT_EQ(cam().currentCamRotate, c.rotate);
  ExpectNear(cam().offset, c.offset);
}

// Left takes 90 from the rotation and right adds 90, while the offset is the starting one turned
// about the vertical axis. RR and LL both face Down with the same offset, but the rotation keeps
// the sign of the way taken, 180 or -180. RRRL has to end just as RR does.
INSTANTIATE_TEST_SUITE_P(
    Paths, TurnTest,
    testing::Values(TurnCase{"Left", "L", Dir::LEFT, -90, {4, 2.5f, 0}},
                    TurnCase{"Right", "R", Dir::RIGHT, 90, {-4, 2.5f, 0}},
                    TurnCase{"RightRight", "RR", Dir::DOWN, 180, {0, 2.5f, 4}},
                    TurnCase{"LeftLeft", "LL", Dir::DOWN, -180, {0, 2.5f, 4}},
                    TurnCase{"LeftRight", "LR", Dir::UP, 0, {0, 2.5f, -4}},
                    TurnCase{"DownStaysDown", "RRRL", Dir::DOWN, 180, {0, 2.5f, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
  const char* name;
  std::string turns;
  Vec3 follow, win, die;  // offsets from the player; NaN x: the camera keeps its place
  friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class PlaceTest : public CameraTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, FollowWinAndDeathViewsByDirection) {
  const PlaceCase& c = GetParam();
  Start();
  for (char t : c.turns) t == 'L' ? cam().TurnLeftCam() : cam().TurnRightCam();
  Vec3 p{2, 0, 5};
  player().transform().SetPosition(p);
  // A spot that is none of the expected places, so a view that leaves the camera alone can be told
  // from one that moves it.
  const Vec3 kept{-7, 8, -9};
  auto check = [&](void (GameCamera::*place)(), const Vec3& want) {
    // Put back before each placement, so a view that does nothing cannot pass on the position left
    // by the one before.
    cam().transform().SetPosition(kept);
    (cam().*place)();
    ExpectNear(cam().transform().position(), std::isnan(want.x) ? kept : p + want);
  };
  check(&GameCamera::SwithCamFollowDirection, c.follow);
  check(&GameCamera::SwithWinCam, c.win);
  check(&GameCamera::SwithDieCam, c.die);
}

// NaN can't be mistaken for a real offset. Only x is tested for it, so the zeros in kKeep carry no
// meaning.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const Vec3 kKeep{kNaN, 0, 0};

// Facing Up, the views use the anchor's z along z. After a corner that distance lies along x,
// negated for Left and as it is for Right, while the height stays. The death view stands at twice
// its anchor's distance. Facing Down, none of the three calls moves the camera.
INSTANTIATE_TEST_SUITE_P(Directions, PlaceTest,
                         testing::Values(PlaceCase{"Up",
                                                   "",
                                                   {0, kTpsAnchor.y, kTpsAnchor.z},
                                                   {0, kWinAnchor.y, kWinAnchor.z},
                                                   {0, kDieAnchor.y, 2 * kDieAnchor.z}},
                                         PlaceCase{"Left",
                                                   "L",
                                                   {-kTpsAnchor.z, kTpsAnchor.y, 0},
                                                   {-kWinAnchor.z, kWinAnchor.y, 0},
                                                   {-2 * kDieAnchor.z, kDieAnchor.y, 0}},
                                         PlaceCase{"Right",
                                                   "R",
                                                   {kTpsAnchor.z, kTpsAnchor.y, 0},
                                                   {kWinAnchor.z, kWinAnchor.y, 0},
                                                   {2 * kDieAnchor.z, kDieAnchor.y, 0}},
                                         PlaceCase{"Down", "RR", kKeep, kKeep, kKeep}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TheWinViewLooksAtThePlayerEveryFrame) {
  Start();
  gm().GameWin();
  RunFrames(3);
  EXPECT_EQ(rig().cameraState, CS::Win);
  Vec3 p = player().transform().position();
  Vec3 c = cam().transform().position();
  ExpectNear(c, p + Vec3(0, kWinAnchor.y, kWinAnchor.z));
  // The view aims at a fixed height of 1.6 over the player's x and z. A dot product above 0.999
  // allows an error of about 2.5 degrees.
  Vec3 toPlayer = glm::normalize(Vec3(p.x, 1.6f, p.z) - c);
  EXPECT_GT(glm::dot(cam().transform().forward(), toPlayer), 0.999f);
}

TEST_F(CameraTest, WhilePausedTheCameraStaysEvenInTheDeathView) {
  Start();
  gm().GameOver();
  RunFrames(2);
  ASSERT_EQ(rig().cameraState, CS::Death);
  ui().isPause = true;
  Vec3 before = cam().transform().position();
  // The player moves during the pause, so a camera that still followed would give itself away. The
  // position has to stay exactly equal, without a tolerance.
  player().transform().SetPosition({5, 0, 5});
  RunFrames(5);
  EXPECT_EQ(cam().transform().position(), before);
  ui().isPause = false;
  // One frame after the pause is enough for the death view to catch up with the player's new
  // place.
  RunFrames(1);
  ExpectNear(cam().transform().position(), Vec3(5, 0, 5) + Vec3(0, kDieAnchor.y, 2 * kDieAnchor.z));
}

TEST_F(CameraTest, TheReadyViewHoldsTheAnchorWithNoTurn) {
  Start();
  // The camera is pushed off its anchor and turned first, so the check proves that one frame puts
  // both back.
  cam().transform().SetPosition({1, 1, 1});
  cam().transform().SetEulerAngles({20, 30, 0});
  RunFrames(1);
  EXPECT_EQ(cam().transform().position(), testing_support::kReadyAnchor);
  // The quaternion takes w first, so this is the identity, meaning no rotation.
  EXPECT_LT(math::Angle(cam().transform().rotation(), engine::Quat(1, 0, 0, 0)), 0.1f);
}

TEST_F(CameraTest, RunningTheCameraTrailsBehindAndLooksAtThePlayer) {
  Start();
  gm().TapToPlay();
  RunSeconds(0.5f);
  Vec3 p = player().transform().position();
  Vec3 c = cam().transform().position();
  // The player runs towards positive z, so trailing means a smaller z. The bounds are loose
  // because the camera is still moving with the run.
  EXPECT_LT(c.z, p.z - 2);
  EXPECT_GT(c.y, 1.5f);
  Vec3 look = glm::normalize(p + Vec3(0, 1.7f, 0) - c);
  EXPECT_GT(glm::dot(cam().transform().forward(), look), 0.99f);
}

TEST_F(CameraTest, TheBossViewGlidesToItsPlaceAndStays) {
  Start();
  // The offset, rotation and duration have to be set before SwitchLookBoss, which works out the
  // target place at once: (4, 0, 30) + (0, 3, -8) = (4, 3, 22), checked before a frame has run.
  level().bossCameraOffset = {0, 3, -8};
  level().bossCameraRotation = {10, 0, 0};
  level().bossCameraDuration = 1;
  engine::Object* boss = engine::Object::Create("Boss");
  boss->transform.SetPosition({4, 0, 30});
  rig().SwitchLookBoss(&boss->transform);
  EXPECT_EQ(rig().bossPosition->position(), Vec3(4, 3, 22));
  RunSeconds(0.5f);
  Vec3 half = cam().transform().position();
  // Halfway through the one-second glide the camera must be clear of both ends; a jump or a late
  // start would leave it at one of them.
  EXPECT_GT(math::Distance(half, testing_support::kReadyAnchor), 0.5f);
  EXPECT_GT(math::Distance(half, Vec3(4, 3, 22)), 0.5f);
  // 0.5 + 0.6 is 1.1 seconds, just past the duration, so the glide is over.
  RunSeconds(0.6f);
  ExpectNear(cam().transform().position(), Vec3(4, 3, 22));
  EXPECT_LT(math::Angle(cam().transform().rotation(), math::Euler(10, 0, 0)), 0.05f);
  // Another second shows that the camera neither drifts on nor returns to another view.
  RunSeconds(1);
  ExpectNear(cam().transform().position(), Vec3(4, 3, 22));
}

}  // namespace
