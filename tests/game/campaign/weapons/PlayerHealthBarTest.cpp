/*
 * Checks the bars drawn over the character: how a fill between 0 and 1 shortens a line, and which
 * camera the bar turns to. A fill cuts the line's stored points at that share of its length, for
 * the straight bar and the ring alike. The turning tests set the cameras' angles, run a frame and
 * compare rotations, with the game mode deciding which camera counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/PlayerReloadBar.h"
#include "game/services/GameModeManager.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using engine::Object;
using engine::Vec3;

class PlayerHealthBarTest : public WeaponsTest {
 protected:
  // The lines run from -0.4 to 0.4 in local space, so a fill v should end at x = -0.4 + 0.8 * v.
  // redBar is the one that shows health.
  game::PlayerHealthBar* Bar() {
    Object* o = Object::Create("HealthBar");
    auto* bar = o->AddComponent<game::PlayerHealthBar>();
    auto line = [&](const char* name) {
      auto* l = Object::Create(name, &o->transform)->AddComponent<engine::LineRenderer>();
      l->useWorldSpace = false;
      l->positions = {{-0.4f, 0, 0}, {0.4f, 0, 0}};
      return l;
    };
    bar->redBar = line("Red");
    bar->greenBar = line("Green");
    return bar;
  }
};

struct FillCase {
  float value;
  float shownTo;  // x of the line's last point
  int points;
  friend void PrintTo(const FillCase& c, std::ostream* os) { *os << "fill " << c.value; }
};

class BarFillTest : public PlayerHealthBarTest, public testing::WithParamInterface<FillCase> {};

// For a fill of 0.25 the line ends at -0.4 + 0.8 * 0.25 = -0.2. Values outside 0 to 1 are clamped,
// so 1.5 draws the whole bar and -1 draws nothing.
TEST_P(BarFillTest, TheFillDrawsThatShareOfTheBar) {
  const FillCase& c = GetParam();
  game::PlayerHealthBar* bar = Bar();
  bar->UpdateHealth(c.value);
  // The other bar gets the complementary value, so writing to the wrong line would show except at
  // 0.5, where both are equal.
  bar->UpdateShied(1 - c.value);
  EXPECT_FLOAT_EQ(bar->healthFill(), std::clamp(c.value, 0.0f, 1.0f));
  // An empty bar has no points at all, so the ends are read only when there are some.
  ASSERT_EQ(bar->redBar->positionCount(), c.points);
  if (c.points) {
    EXPECT_NEAR(bar->redBar->positions.front().x, -0.4f, 1e-6f);
    EXPECT_NEAR(bar->redBar->positions.back().x, c.shownTo, 1e-5f);
  }
  // Refilling later starts from the whole bar again, not from what is shown now.
  bar->UpdateHealth(1);
  ASSERT_EQ(bar->redBar->positionCount(), 2);
  EXPECT_NEAR(bar->redBar->positions.back().x, 0.4f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Values, BarFillTest,
                         testing::Values(FillCase{1, 0.4f, 2}, FillCase{0.5f, 0, 2},
                                         FillCase{0.25f, -0.2f, 2}, FillCase{0, 0, 0},
                                         FillCase{1.5f, 0.4f, 2}, FillCase{-1, 0, 0}));

TEST_F(PlayerHealthBarTest, TheRingFillsAroundItsCircle) {
  Object* o = Object::Create("ReloadBar");
  auto* bar = o->AddComponent<game::PlayerReloadBar>();
  auto* ring = Object::Create("Ring", &o->transform)->AddComponent<engine::LineRenderer>();
  for (int i = 0; i <= 4; ++i) {
    // Quarter turns clockwise from the top: (0, 1), (1, 0), (0, -1), (-1, 0) and back to (0, 1),
    // which makes four chords.
    float a = engine::math::kPi * 0.5f * static_cast<float>(i);
    ring->positions.push_back({std::sin(a), std::cos(a), 0});
  }
  bar->cirBar = ring;
  bar->UpdateCirBar(0.625f);  // two and a half quarters
  // 0.625 * 4 = 2.5 chords: the first three corners stay and a fourth point is put between (0, -1)
  // and (-1, 0), at (-0.5, -0.5).
  ASSERT_EQ(ring->positionCount(), 4);
  EXPECT_NEAR(ring->positions[2].y, -1, 1e-5f);
  EXPECT_NEAR(ring->positions[3].x, -0.5f, 1e-5f);  // half way along the third chord
  EXPECT_NEAR(ring->positions[3].y, -0.5f, 1e-5f);
}

// Facing means taking on the camera's rotation, not looking at its position. No game mode manager
// exists here, and the bar then follows the level camera.
TEST_F(PlayerHealthBarTest, FacesTheLevelCameraInTheCampaign) {
  game::PlayerHealthBar* bar = Bar();
  cam->transform().SetEulerAngles({15, 40, 0});
  RunFrames(1);
  EXPECT_LT(engine::math::Angle(bar->transform().rotation(), cam->transform().rotation()), 0.01f);
}

// The two cameras have different headings, so the rotation tells which one was followed. The
// island camera is found by its "MainCamera" tag.
TEST_F(PlayerHealthBarTest, FacesTheMainCameraOnTheIslandAndNothingInSurvival) {
  auto* modes = Object::Create("Modes")->AddComponent<game::GameModeManager>();
  Object* islandCam = Object::Create("IslandCamera");
  islandCam->tag = "MainCamera";
  islandCam->AddComponent<engine::Camera>();
  islandCam->transform.SetEulerAngles({30, 200, 0});
  cam->transform().SetEulerAngles({0, 90, 0});
  game::PlayerHealthBar* bar = Bar();

  modes->currentGameMode = game::GameModeManager::GameMode::island;
  RunFrames(1);
  EXPECT_LT(engine::math::Angle(bar->transform().rotation(), islandCam->transform.rotation()),
            0.01f);

  modes->currentGameMode = game::GameModeManager::GameMode::hunter;
  // The bar still has the island camera's rotation, so it is reset first; staying at identity
  // after the frame then shows that nothing turned it.
  bar->transform().SetEulerAngles({0, 0, 0});
  RunFrames(1);
  EXPECT_LT(engine::math::Angle(bar->transform().rotation(), engine::Quat(1, 0, 0, 0)), 0.01f);
}

}  // namespace
}  // namespace weapons_test
