// The bar over the player: its fills share one frame, and however close the camera comes, the
// bar stays a small share of the screen.
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "game/campaign/Player.h"
#include "game/campaign/PlayerHealthBar.h"
#include "tests/game/campaign/hud/HudFixture.h"

namespace hud_test {
namespace {

using game::PlayerHealthBar;

struct ScaleCase {
  const char* name;
  float distance;
  float want;  // the scale BoundedScale gives a 0.8 m bar under a 60 degree view
  friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class BoundedScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(BoundedScaleTest, ShrinksOnlyWhenTheBarWouldOutgrowItsShare) {
  const ScaleCase& c = GetParam();
  EXPECT_NEAR(PlayerHealthBar::BoundedScale(0.8f, c.distance, 60), c.want, 1e-3f);
}

// At 60 degrees the view is 1.1547 m high per metre away: 0.8 m fills 20 % at 3.46 m.
INSTANTIATE_TEST_SUITE_P(
    Distances, BoundedScaleTest,
    testing::Values(ScaleCase{"Far", 10, 1}, ScaleCase{"AtTheLimit", 3.4641f, 1},
                    ScaleCase{"Close", 1.7320f, 0.5f},
                    ScaleCase{"AtTheLens", 0.0f, 0.01f * 1.1547f * 0.2f / 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar's length on screen as a share of the screen's height.
float ScreenShare(const PlayerHealthBar& bar) {
  const engine::LineRenderer* red = bar.redBar.get();
  const engine::Camera* cam = engine::Camera::main();
  if (!red || !cam) return -1;
  const engine::Transform& t = red->gameObject()->transform;
  engine::Vec3 a = cam->WorldToScreenPoint(t.TransformPoint(red->positions.front()));
  engine::Vec3 b = cam->WorldToScreenPoint(t.TransformPoint(red->positions.back()));
  return glm::distance(engine::Vec2(a), engine::Vec2(b)) / engine::Camera::screenSize().y;
}

TEST_F(HudTest, TheBarOverThePlayerStaysSmallWhenTheCameraComesClose) {
  LoadLevel(1);
  PlayToSupply();
  PlayerHealthBar* bar = gm().player ? gm().player->healthBar.get() : nullptr;
  ASSERT_NE(bar, nullptr);
  RunFrames(2);
  float normal = ScreenShare(*bar);
  EXPECT_GT(normal, 0.03f);
  EXPECT_LE(normal, PlayerHealthBar::kMaxScreenShare + 0.01f);
  // The camera right behind the bar, as in the boss's close view.
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  engine::Transform& ct = cam->gameObject()->transform;
  engine::Vec3 barAt = bar->transform().position();
  for (float metres : {1.5f, 0.8f, 0.4f}) {
    ct.SetPosition(barAt - ct.forward() * metres);
    bar->LateUpdate();
    EXPECT_LE(ScreenShare(*bar), PlayerHealthBar::kMaxScreenShare + 0.01f) << metres << " m";
  }
  // Back at a distance it regains its size.
  ct.SetPosition(barAt - ct.forward() * 12.0f);
  bar->LateUpdate();
  EXPECT_NEAR(bar->transform().localScale().x, 1, 1e-4f);
}

TEST_F(HudTest, BothFillsStartAtTheSameEdgeInsideOneFrame) {
  LoadLevel(1);
  PlayerHealthBar* bar = gm().player ? gm().player->healthBar.get() : nullptr;
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->redBar && bar->greenBar);
  engine::Transform* frameT = bar->transform().Find("Frame");
  ASSERT_NE(frameT, nullptr);
  auto* frame = frameT->gameObject()->GetComponent<engine::LineRenderer>();
  ASSERT_NE(frame, nullptr);
  auto span = [](const engine::LineRenderer& l) {
    // x from .. to, y from .. to, in the bar's units
    engine::Vec3 p = l.gameObject()->transform.localPosition();
    float half = l.startWidth / 2;
    return engine::Vec4(p.x + l.positions.front().x, p.x + l.positions.back().x, p.y - half,
                        p.y + half);
  };
  engine::Vec4 red = span(*bar->redBar), green = span(*bar->greenBar), box = span(*frame);
  EXPECT_FLOAT_EQ(red.x, green.x);  // one left edge
  EXPECT_FLOAT_EQ(red.y, green.y);
  for (engine::Vec4 fill : {red, green}) {
    EXPECT_GE(fill.x, box.x);
    EXPECT_LE(fill.y, box.y);
    EXPECT_GE(fill.z, box.z);
    EXPECT_LE(fill.w, box.w);
  }
  EXPECT_LE(green.z - red.w, 0.02f);  // the protection row sits on the hit points, no gap
  EXPECT_GE(green.z, red.w);          // and does not cover them
}

}  // namespace
}  // namespace hud_test
