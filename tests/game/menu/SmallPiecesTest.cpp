// The small interface pieces: the toast and the self-removing message, the safe-area fitter,
// the campaign backdrop chooser, the vertex gradient, the radial gradient picture and the
// looping button motion.
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/GameTypes.h"
#include "game/menu/BgManager.h"
#include "game/menu/ButtonEffect.h"
#include "game/menu/RadialGradientGenerator.h"
#include "game/menu/SafeArea.h"
#include "game/menu/ToastCanvas.h"
#include "game/menu/UIGradient.h"
#include "game/services/SSTools.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

class PiecesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    // A fixed screen size keeps the layout the same from test to test; the safe-area test sets its
    // own.
    engine::InputInjector::SetScreenSize({1920, 1080});
  }
  // Makes a toast from the shipped prefab and runs one frame so that it starts. The result is null
  // if the prefab cannot be made.
  game::ToastCanvas* Toast() {
    Object* o = engine::Instantiate(engine::Prefab("prefabs/ui/ToastCanvas"));
    EXPECT_NE(o, nullptr);
    RunFrames(1);
    return o ? o->GetComponent<game::ToastCanvas>() : nullptr;
  }
};

TEST_F(PiecesTest, AToastShorterThanASecondShowsForTheDefaultTwo) {
  game::ToastCanvas* toast = Toast();
  ASSERT_TRUE(toast);
  EXPECT_FALSE(toast->shown());
  toast->ShowToast("hello", 0.5f, true);
  EXPECT_EQ(toast->toastText->text, "hello");
  // Read before any frame has run, so the countdown still holds its full length: 0.5 s was asked
  // for and 2 s were set.
  EXPECT_FLOAT_EQ(toast->showTimer, 2);
  RunSeconds(1.9f);
  EXPECT_TRUE(toast->shown());
  RunSeconds(0.2f);
  EXPECT_FALSE(toast->shown());
  EXPECT_FALSE(toast->checkShow);
}

TEST_F(PiecesTest, ANewToastRestartsTheShowAndTheCountdown) {
  game::ToastCanvas* toast = Toast();
  toast->ShowToast("first", 3, false);
  RunSeconds(2.5f);
  toast->ShowToast("second", 3, false);
  // The animator is back in its idle state right after the call, so the second toast plays its
  // entry from the beginning.
  EXPECT_EQ(toast->toastAnimator->GetCurrentStateName(), "IdleToast");
  // Now 5 s have passed since the first toast, which had 3 s. The toast is still up only because
  // the second call set the countdown anew, with half a second left.
  RunSeconds(2.5f);
  EXPECT_TRUE(toast->shown());
  EXPECT_EQ(toast->toastText->text, "second");
  RunSeconds(1);
  EXPECT_FALSE(toast->shown());
}

TEST_F(PiecesTest, TheToastSlidesInAndOutOnRealTime) {
  game::ToastCanvas* toast = Toast();
  auto* motion = Object::FindObjectOfType<game::ToastMotion>();
  ASSERT_TRUE(motion);
  engine::Time::timeScale = 0;  // over a paused game
  toast->ShowToast("paused", 1, false);
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(motion->shown(), 1);
  // Two seconds after the call the toast has had its one second and has slid out. The scale is 0
  // throughout, so a motion on scaled time would not have moved at all. It also shows that a
  // length of exactly 1 s is kept and not raised to 2.
  RunSeconds(1.5f);
  EXPECT_FLOAT_EQ(motion->shown(), 0);
}

TEST_F(PiecesTest, AMessageSitsAtItsEdgeAndGoesAfterItsTime) {
  for (auto [time, seconds] : {std::pair{game::SSTools::Time::oneSecond, 1.0f},
                               std::pair{game::SSTools::Time::twoSecond, 2.0f},
                               std::pair{game::SSTools::Time::threeSecond, 3.0f}}) {
    // The message removes itself, and this Ref turns false when it does. It is checked 0.1 s
    // before its time and 0.1 s after.
    engine::Ref<Object> copy =
        game::SSTools::ShowMessage("note", game::SSTools::Position::bottom, time);
    ASSERT_TRUE(copy);
    auto* panel = engine::ui::RectTransform::Of(copy->transform.GetChild(0)->gameObject());
    // Both anchors at the middle of the bottom edge keep the panel's size apart from the screen's,
    // and its offset of 100 lifts it above that edge.
    EXPECT_EQ(panel->anchorMin, Vec2(0.5f, 0));
    EXPECT_EQ(panel->anchorMax, Vec2(0.5f, 0));
    EXPECT_EQ(panel->anchoredPosition, Vec2(0.5f, 100));
    RunSeconds(seconds - 0.1f);
    EXPECT_TRUE(copy);
    RunSeconds(0.2f);
    EXPECT_FALSE(copy) << seconds << " s message still there";
  }
  engine::Ref<Object> top = game::SSTools::ShowMessage("up", game::SSTools::Position::top,
                                                       game::SSTools::Time::oneSecond);
  auto* panel = engine::ui::RectTransform::Of(top->transform.GetChild(0)->gameObject());
  EXPECT_EQ(panel->anchorMin, Vec2(0.5f, 1));
  // At the top edge the offset changes sign, as y grows upwards and the panel has to hang below
  // the edge.
  EXPECT_EQ(panel->anchoredPosition, Vec2(0.5f, -100));
}

TEST_F(PiecesTest, WithoutASceneToastANoticeBecomesAMessage) {
  // This test makes no ToastCanvas, so Notify has none to use and shows the text in a message of
  // its own.
  game::ToastCanvas::Notify("no toast here");
  RunFrames(1);
  bool found = false;
  for (auto* t : Object::FindObjectsOfType<engine::ui::Text>()) found |= t->text == "no toast here";
  EXPECT_TRUE(found);
}

TEST_F(PiecesTest, TheSafeAreaFitsItsRectanglesToTheScreensSafePart) {
  engine::InputInjector::SetScreenSize({2340, 1080});
  // The values are x, y, width and height. The right edge is 110 + 2190 = 2300, 40 short of the
  // screen, and the top is 50 + 1030 = 1080, the full height. This gives the anchors expected
  // below.
  engine::ui::SafeArea::Set({110, 50, 2340 - 150, 1080 - 50});
  Object* root = Object::Create("Canvas");
  root->AddComponent<engine::ui::Canvas>();
  Object* inner = Object::Create("Safe", &root->transform);
  auto* rt = engine::ui::RectTransform::Of(inner);
  // With no size of its own the rectangle is exactly the area between its anchors, so its screen
  // rectangle can be compared with the safe part.
  rt->sizeDelta = {0, 0};
  // The root is off while the fitter is added, so its list is filled before it wakes. Switching
  // the root on fits the rectangles at once, without a frame being run.
  root->SetActive(false);
  auto* fitter = root->AddComponent<game::SafeArea>();
  fitter->SafeRects = {rt};
  root->SetActive(true);
  EXPECT_NEAR(rt->anchorMin.x, 110.0f / 2340, 1e-5f);
  EXPECT_NEAR(rt->anchorMin.y, 50.0f / 1080, 1e-5f);
  EXPECT_NEAR(rt->anchorMax.x, (2340.0f - 40) / 2340, 1e-5f);
  EXPECT_NEAR(rt->anchorMax.y, 1, 1e-5f);
  engine::ui::Rect r = rt->screenRect();
  EXPECT_NEAR(r.x, 110, 0.5f);
  EXPECT_NEAR(r.width, 2190, 0.5f);
  // The safe area is shared by the whole process and would carry over into later tests.
  engine::ui::SafeArea::Clear();
}

TEST_F(PiecesTest, TheBackdropFollowsTheLevelNumber) {
  // The numbers stand on both sides of each border: 1 to 20 show the first backdrop, 21 to 30 the
  // second, and 31 shows neither.
  for (auto [level, first, second] :
       {std::tuple{1, true, false}, std::tuple{20, true, false}, std::tuple{21, false, true},
        std::tuple{30, false, true}, std::tuple{31, false, false}}) {
    Object* o = Object::Create("Bg");
    Object* a = Object::Create("A");
    Object* b = Object::Create("B");
    a->SetActive(false);
    b->SetActive(false);
    auto* bg = o->AddComponent<game::BgManager>();
    bg->planeObj = {a, b};
    bg->InitScene(level);
    EXPECT_EQ(a->activeSelf(), first) << level;
    EXPECT_EQ(b->activeSelf(), second) << level;
    for (Object* x : {o, a, b}) Object::Destroy(x);
    RunFrames(1);
  }
}

// ---- gradients ------------------------------------------------------------------------------

struct GradientCase {
  float angle;
  Vec2 point;  // in a 200 x 100 rectangle from (-100, -50)
  Color expected;
  friend void PrintTo(const GradientCase& c, std::ostream* os) {
    *os << c.angle << " degrees at (" << c.point.x << ", " << c.point.y << ")";
  }
};
class GradientTest : public testing::TestWithParam<GradientCase> {};

TEST_P(GradientTest, TheAngleTurnsTheGradientAcrossTheRectangle) {
  game::UIGradient g;
  g.m_color1 = Color(1, 0, 0, 1);
  g.m_color2 = Color(0, 0, 1, 1);
  g.m_angle = GetParam().angle;
  engine::ui::UiMesh mesh;
  engine::ui::Rect rect{-100, -50, 200, 100};
  mesh.AddRect(rect, Color(1, 1, 1, 1));
  // Moves one corner to the point under test, so its colour is the gradient's at that point. The
  // mesh is white, so multiplying by its colour changes nothing.
  mesh.quads[0].pos[0] = GetParam().point;
  g.ModifyMesh(mesh, rect);
  Color c = mesh.quads[0].color[0];
  EXPECT_NEAR(c.r, GetParam().expected.r, 1e-4f);
  EXPECT_NEAR(c.b, GetParam().expected.b, 1e-4f);
}

// At 0 degrees the height decides: y = 50 is all colour 1, y = -50 all colour 2 and y = 0 half of
// each. At 90 degrees x takes over: (100 + 100) / 200 = 1 at the right edge gives colour 1.
INSTANTIATE_TEST_SUITE_P(
    Angles, GradientTest,
    testing::Values(GradientCase{0, {0, 50}, {1, 0, 0, 1}},       // top: colour 1
                    GradientCase{0, {0, -50}, {0, 0, 1, 1}},      // bottom: colour 2
                    GradientCase{0, {0, 0}, {0.5f, 0, 0.5f, 1}},  // halfway
                    GradientCase{90, {-100, 0}, {0, 0, 1, 1}},    // left: colour 2
                    GradientCase{90, {100, 0}, {1, 0, 0, 1}},     // right: colour 1
                    GradientCase{180, {0, 50}, {0, 0, 1, 1}}));   // upside down

// With white and black as the two colours, the red channel is the position along the gradient: 1
// at colour 1 and 0 at colour 2. The first reading uses the default, which ignores the ratio.
TEST(GradientShape, KeepingTheRatioLeansTheDirectionToTheRectanglesShape) {
  game::UIGradient g;
  g.m_color1 = Color(1, 1, 1, 1);
  g.m_color2 = Color(0, 0, 0, 1);
  g.m_angle = 45;
  engine::ui::Rect wide{0, 0, 400, 100};
  // Ignoring the ratio, a corner-to-corner line is not level; keeping it, the far corner is.
  float ignored = g.ColorAt({400, 0}, wide).r;
  g.m_ignoreRatio = false;
  float kept = g.ColorAt({400, 0}, wide).r;
  EXPECT_NEAR(ignored, 0.5f, 1e-4f);
  EXPECT_GT(kept, 0.8f);
  // The vertex's own colour is multiplied, not replaced.
  engine::ui::UiMesh mesh;
  mesh.AddRect(wide, Color(0.5f, 0.5f, 0.5f, 0.5f));
  g.ModifyMesh(mesh, wide);
  // The gradient is at most 1, so times 0.5 it cannot pass 0.5. Both of its colours have alpha 1,
  // so the vertex's alpha stays exactly 0.5.
  EXPECT_LE(mesh.quads[0].color[2].r, 0.5f);
  EXPECT_FLOAT_EQ(mesh.quads[0].color[2].a, 0.5f);
}

TEST_F(PiecesTest, TheRadialPictureFadesFromTheCentreToTheCorners) {
  Object* o = Object::Create("Glow");
  Object* pic = Object::Create("Pic", &o->transform);
  auto* image = pic->AddComponent<engine::ui::UiImage>();
  auto* gen = o->AddComponent<game::RadialGradientGenerator>();
  // Odd sizes put one pixel right at the centre: 9/2 and 5/2 as whole numbers give (4, 2).
  gen->textureWidth = 9;
  gen->textureHeight = 5;
  gen->centerColor = Color(1, 1, 1, 1);
  gen->edgeColor = Color(0, 0, 0, 1);
  gen->im = image;
  // The picture is made in the first frame, so sizes, colours and target image have to be set
  // before it.
  RunFrames(1);
  auto tex = gen->texture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 9);
  EXPECT_EQ(tex->height, 5);
  EXPECT_EQ(tex->At(4, 2)[0], 255);  // the centre (9/2, 5/2)
  EXPECT_EQ(tex->At(0, 0)[0], 0);    // the far corner: distance r
  // Halfway along the radius r = sqrt(4^2 + 2^2): d = 0.5 at (2, 1) exactly.
  EXPECT_NEAR(tex->At(2, 1)[0], 128, 1);
  EXPECT_EQ(tex->At(0, 0)[3], 255);
  EXPECT_NE(image->resolvedSprite(), nullptr) << "the picture is shown on the image";
}

TEST_F(PiecesTest, TheButtonMotionLoopsFromItsStart) {
  Object* o = Object::Create("Button");
  auto* rt = engine::ui::RectTransform::Of(o);
  rt->anchoredPosition = {10, 0};
  auto* fx = o->AddComponent<game::ButtonEffect>();
  fx->rectTransform = rt;
  // The third number has no effect, as an anchored position has only x and y.
  fx->endPositon = {30, 20, 99};
  fx->duration = 1;
  RunFrames(1);  // starts
  // Halfway from (10, 0) to (30, 20) is (20, 10).
  RunSeconds(0.5f);
  EXPECT_NEAR(rt->anchoredPosition.x, 20, 0.5f);
  EXPECT_NEAR(rt->anchoredPosition.y, 10, 0.5f);
  RunSeconds(0.6f);
  // 1.1 s is 0.1 s into the second loop, so x is about 10 + 0.1 * 20 = 12. A motion that ran back
  // would be near 28, and one that stopped would stay at 30.
  EXPECT_LT(rt->anchoredPosition.x, 13) << "the next loop starts again from the start";
}

}  // namespace
