/*
 * Checks how the character's body turns towards the camera and when the crosshair is drawn. The
 * tests put the camera angles and the game state in place by hand, run frames and then read the
 * transform or the crosshair object. The crosshair cases share MakeAim with the plain tests and
 * differ only in the state under test, since one controller serves both jobs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/AimController.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using engine::Object;

class AimControllerTest : public WeaponsTest {
 protected:
  // Without a picture path the controller builds no crosshair object, so tests of the turn alone
  // pass false and need no interface.
  game::AimController* MakeAim(bool withCrosshair) {
    auto* a = Object::Create("Player")->AddComponent<game::AimController>();
    if (withCrosshair) a->crosshair.SetPath("Shapes/Ring");
    return a;
  }
  float Yaw(game::AimController* a) { return a->transform().eulerAngles().y; }
};

// The heading to reach is angleH plus currentCamRotate, 30 + 90 = 120 degrees. No state is set
// here, so the turn relies on the one the fixture starts in.
TEST_F(AimControllerTest, WhileShootingTheBodyTurnsToTheCameraHeading) {
  game::AimController* a = MakeAim(false);
  cam->angleH = 30;
  cam->currentCamRotate = 90;  // one right turn of the path
  // Each frame closes the fraction A * 0.15 * dt of the remaining angle A: quick while the
  // difference is large, slow near the end.
  float remaining = 120;
  // The loop replays the turn rule next to the controller. Frame 1 closes 120 * 0.15 / 60 = 0.3 of
  // the angle, 36 degrees, and leaves 84; frame 2 closes 0.21 of that and leaves 66.36. The min
  // keeps a step from passing the heading.
  for (int i = 1; i <= 120; ++i) {
    RunFrames(1);
    remaining -= remaining * std::min(1.0f, remaining * 0.15f / 60.0f);
    ASSERT_NEAR(Yaw(a), 120 - remaining, 0.05f) << "frame " << i;
  }
  EXPECT_GT(remaining, 3);  // two seconds in, still about 3 degrees to go
}

TEST_F(AimControllerTest, OutsideShootingTheBodyKeepsItsHeading) {
  game::AimController* a = MakeAim(false);
  a->transform().SetEulerAngles({0, 10, 0});
  // The camera heading is 50 degrees from the body's, so a turn in one of these states would show
  // within the five frames.
  cam->angleH = -40;
  for (State s :
       {State::READY, State::SUPPLY, State::PLAYER_MOVING, State::COVER, State::WIN, State::DEAD}) {
    gm->currentGameState = s;
    RunFrames(5);
    EXPECT_NEAR(Yaw(a), 10, 1e-3f) << static_cast<int>(s);
  }
}

struct CrosshairCase {
  game::GameManager::GAME_STATE state;
  bool shown;
  friend void PrintTo(const CrosshairCase& c, std::ostream* os) {
    *os << game::GameManager::StateName(c.state);
  }
};

class CrosshairTest : public AimControllerTest,
                      public testing::WithParamInterface<CrosshairCase> {};

TEST_P(CrosshairTest, ShownCentredAtItsOwnSizeWhileTheLevelIsPlayed) {
  game::AimController* a = MakeAim(true);
  // A frame in SHOOTING comes first so that the crosshair object exists before the state under
  // test may hide it.
  gm->currentGameState = State::SHOOTING;
  RunFrames(1);
  ASSERT_NE(a->crosshairObject(), nullptr);
  gm->currentGameState = GetParam().state;
  RunFrames(1);
  EXPECT_EQ(a->crosshairObject()->activeSelf(), GetParam().shown);
  // The true lets the search reach inactive objects; in the hidden states the picture would not be
  // found otherwise.
  auto* image = a->crosshairObject()->GetComponentInChildren<engine::ui::UiImage>(true);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->raycastTarget);  // firing must not read as a press on the interface
  auto* rt = image->rectTransform();
  EXPECT_EQ(rt->sizeDelta, image->resolvedSprite()->size());
  RunFrames(1);
  if (GetParam().shown) {
    engine::ui::Rect r = rt->screenRect();
    EXPECT_NEAR(r.center().x, engine::Input::screenSize().x / 2, 0.5f);
    EXPECT_NEAR(r.center().y, engine::Input::screenSize().y / 2, 0.5f);
    EXPECT_NEAR(r.width, image->resolvedSprite()->size().x, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, CrosshairTest,
    testing::Values(CrosshairCase{game::GameManager::GAME_STATE::READY, false},
                    CrosshairCase{game::GameManager::GAME_STATE::SUPPLY, false},
                    CrosshairCase{game::GameManager::GAME_STATE::PLAYER_MOVING, true},
                    CrosshairCase{game::GameManager::GAME_STATE::COVER, true},
                    CrosshairCase{game::GameManager::GAME_STATE::SHOOTING, true},
                    CrosshairCase{game::GameManager::GAME_STATE::WIN, false},
                    CrosshairCase{game::GameManager::GAME_STATE::DEAD, false}),
    [](const testing::TestParamInfo<CrosshairCase>& i) {
      // Test names may hold only letters, digits and underscores and must be unique, so the number
      // of the state is used.
      return "State" + std::to_string(static_cast<int>(i.param.state));
    });

TEST_F(AimControllerTest, WithoutAPictureThereIsNoCrosshair) {
  game::AimController* a = MakeAim(false);
  RunFrames(2);
  EXPECT_EQ(a->crosshairObject(), nullptr);
}

TEST_F(AimControllerTest, TheCrosshairGoesWithTheCharacter) {
  game::AimController* a = MakeAim(true);
  RunFrames(1);
  // The Ref turns false once its object is destroyed, which makes it fit to check after the frames
  // below. Deactivating hides the crosshair at once, with no frame in between.
  engine::Ref<Object> cross = a->crosshairObject();
  ASSERT_TRUE(cross);
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(cross->activeSelf());
  Object::Destroy(a->gameObject());
  RunFrames(2);
  EXPECT_FALSE(cross);
}

}  // namespace
}  // namespace weapons_test
