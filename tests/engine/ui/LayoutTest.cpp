/*
 * Checks how canvases, anchors and layout components turn into rectangles. The tests build rects
 * through the UiTest fixture and compare two views of them: canvasRect in reference units and
 * screenRect in pixels, which differ by the canvas scale. Both have their origin at the
 * bottom-left with y pointing up. Rect queries reflect changed anchors, offsets and safe areas at
 * once, whereas the tests of Transform positions and layout groups first run UiSystem::Layout.
 */
#include <cmath>

#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// The tolerance is absolute and applies to each of the four numbers. Table-driven callers set a
// SCOPED_TRACE first, since a failure in here would not say which case it belongs to.
void ExpectRect(const Rect& got, const Rect& want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

struct ScaleCase {
  Vec2 screen;
  Canvas::ScaleMode mode;
  // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
  float match;
  float want;
};

TEST_F(UiTest, CanvasScalesFromItsReferenceResolution) {
  const ScaleCase cases[] = {
      {{1920, 1080}, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 1.0f},
      {{1280, 720}, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 2.0f / 3.0f},
      {{3840, 2160}, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 2.0f},
      // Wider than the reference: width says 4/3, height says 1; blended in log space.
      {{2560, 1080}, Canvas::ScaleMode::ScaleWithScreenSize, 0.0f, 4.0f / 3.0f},
      {{2560, 1080}, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f},
      {{2560, 1080}, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(4.0f / 3.0f)},
      {{1280, 720}, Canvas::ScaleMode::ConstantPixelSize, 0.5f, 1.5f},
  };
  Canvas* c = MakeCanvas();
  // Set for all cases, but only ConstantPixelSize uses it; the other cases would be off by a
  // factor of 1.5 if it leaked into their scale.
  c->scaleFactor = 1.5f;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " match " << k.match);
    SetScreen(k.screen);
    c->uiScaleMode = k.mode;
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->scale(), k.want, 1e-4f);
    // The root rectangle covers the screen in canvas units.
    Rect r = c->gameObject()->GetComponent<RectTransform>()->screenRect();
    ExpectRect(r, {0, 0, k.screen.x, k.screen.y});
    // In canvas units the width is the screen width divided by the scale. For 2560 by 1080 at
    // match 0.5 that is 2560 / 1.1547, about 2217.
    EXPECT_NEAR(c->gameObject()->GetComponent<RectTransform>()->rect().width, k.screen.x / k.want,
                0.01f);
  }
}

struct AnchorCase {
  const char* name;
  // The size is added to the span between the anchors, so a negative size shrinks a stretched
  // rect. The position moves the pivot away from the matching point in that span. For the top band
  // the width is 1920 - 100 = 1820, x is 960 - 1820 / 2 = 50, and y is 1080 - 100 - 80 = 900.
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect want;  // canvas units, origin bottom-left of the canvas
};

TEST_F(UiTest, AnchorsAndPivotsPlaceRectsAtReferenceAndHalfSize) {
  const AnchorCase cases[] = {
      {"centre point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {200, 100},
       {960, 540, 200, 100}},
      {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {100, 100}, {50, 60, 100, 100}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1810, 970, 100, 100}},
      {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-100, 80}, {50, 900, 1820, 80}},
      {"right column, shrunk",
       {1, 0},
       {1, 1},
       {1, 0.5f},
       {0, 0},
       {300, -200},
       {1620, 100, 300, 880}},
  };
  for (Vec2 screen : {Vec2(1920, 1080), Vec2(1280, 720)}) {
    SetScreen(screen);
    // Both screens have the reference's 16:9 shape, so one factor serves both axes. At 1280 it is
    // 2/3, and the centred rect (960, 540, 200, 100) lands on pixels (640, 360, 133.3, 66.7).
    float k = screen.x / 1920.0f;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << screen.x);
      // Canvas and rect are built anew after each reset, with the screen size set again before
      // them, so no case builds on the previous one.
      Engine::Reset();
      SetScreen(screen);
      Canvas* canvas = MakeCanvas();
      RectTransform* rt = MakeRect("r", canvas->gameObject(), c.anchorMin, c.pos, c.size);
      // MakeRect takes a single anchor point, so a stretched case has to set the other anchor
      // itself.
      rt->anchorMax = c.anchorMax;
      rt->pivot = c.pivot;
      ExpectRect(rt->canvasRect(), c.want);
      ExpectRect(rt->screenRect(),
                 {c.want.x * k, c.want.y * k, c.want.width * k, c.want.height * k});
    }
  }
}

TEST_F(UiTest, OffsetsMoveTheEdgesOfAStretchedRect) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("r", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0});
  rt->Stretch();
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // The minimum offset moves the bottom-left corner and the maximum offset the top-right one.
  // Negative maximum values pull inwards: 1920 - 10 - 30 = 1880 and 1080 - 20 - 40 = 1020.
  ExpectRect(rt->canvasRect(), {10, 20, 1880, 1020});
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4f);
  // This asks for a total width, not for an amount added to the anchor span as the size in
  // MakeRect is.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(rt->rect().width, 500, 0.01f);
}

TEST_F(UiTest, NestedRectsFollowParentsRectScaleAndRotation) {
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("parent", canvas->gameObject(), {0, 0}, {100, 100}, {400, 200});
  parent->pivot = {0, 0};
  RectTransform* child = MakeRect("child", parent->gameObject(), {0, 0}, {0, 0}, {0, 0});
  child->Stretch();
  child->SetOffsetMin({10, 10});
  child->SetOffsetMax({-10, -10});
  RectTransform* corner = MakeRect("corner", child->gameObject(), {1, 1}, {0, 0}, {20, 20});
  corner->pivot = {1, 1};
  ExpectRect(child->canvasRect(), {110, 110, 380, 180});
  // The child ends at (490, 290). The corner rect hangs from that point by its own top-right
  // pivot, so it starts 20 units before it on both axes.
  ExpectRect(corner->canvasRect(), {470, 270, 20, 20});

  // Scale and rotation come from the Transform, about the pivot.
  parent->transform().SetLocalScale({2, 2, 1});
  // The parent's pivot at (100, 100) stays put. The corner starts (370, 170) away from it, and
  // both that distance and its size of 20 are doubled.
  ExpectRect(corner->canvasRect(), {100 + 370 * 2, 100 + 170 * 2, 40, 40});
  // Back to scale 1, so that the next check sees the rotation alone.
  parent->transform().SetLocalScale({1, 1, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  // (x, y) relative to the pivot turns to (-y, x).
  Rect r = corner->canvasRect();
  // Relative to the pivot the corner covers x 370 to 390 and y 170 to 190. After the turn x runs
  // from -190 to -170, so the left edge comes from the old top edge.
  ExpectRect(r, {100 - 190, 100 + 370, 20, 20}, 0.05f);
}

TEST_F(UiTest, TransformAndAnchoredPositionStayInSync) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("r", canvas->gameObject(), {0.5f, 0.5f}, {100, 0}, {50, 50});
  UiSystem::Layout();
  // World positions of interface objects are screen pixels of the pivot.
  Vec3 p = rt->transform().position();
  EXPECT_NEAR(p.x, 1060, 0.01f);
  EXPECT_NEAR(p.y, 540, 0.01f);

  SetScreen({1280, 720});
  UiSystem::Layout();
  // The anchor point moves to the new centre at 640, and the offset of 100 units shrinks to 66.7
  // pixels.
  EXPECT_NEAR(rt->transform().position().x, 640 + 100 * 2.0f / 3.0f, 0.01f);

  // A move through the Transform (a tween) is read back into anchoredPosition.
  rt->transform().SetPosition({640, 720 - 100, 0});
  // Layout runs between the two kinds of change, so each pass finds only one side moved: first the
  // Transform, later anchoredPosition.
  UiSystem::Layout();
  EXPECT_NEAR(rt->anchoredPosition.x, 0, 0.01f);
  // Pixels go back to canvas units: (620 - 360) / (2 / 3) = 390.
  EXPECT_NEAR(rt->anchoredPosition.y, 540 - 150, 0.05f);
  EXPECT_NEAR(rt->screenRect().center().y, 620, 0.05f);

  // And a change of anchoredPosition moves the Transform.
  rt->anchoredPosition = {-300, 0};
  UiSystem::Layout();
  EXPECT_NEAR(rt->transform().position().x, 640 - 200, 0.01f);
}

TEST_F(UiTest, SafeAreaFitterFollowsTheSafeArea) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("panel", canvas->gameObject(), {0, 0}, {0, 0}, {10, 10});
  panel->gameObject()->AddComponent<SafeAreaFitter>();
  // The desktop: the whole window.
  ExpectRect(panel->screenRect(), {0, 0, 1920, 1080});
  // The area is given in screen pixels, here leaving out 88 on the left, 40 on the right and 40 at
  // the top. The panel must match it in pixels whatever the canvas scale, as the 1280 by 720 step
  // confirms.
  SafeArea::Set({88, 0, 1920 - 88 - 40, 1040});
  ExpectRect(panel->screenRect(), {88, 0, 1792, 1040});
  SetScreen({1280, 720});
  SafeArea::Set({60, 30, 1160, 690});
  ExpectRect(panel->screenRect(), {60, 30, 1160, 690});
  // Outside the window is cut off.
  SafeArea::Set({-50, -50, 2000, 2000});
  ExpectRect(SafeArea::Current(), {0, 0, 1280, 720});
  SafeArea::Clear();
  ExpectRect(panel->screenRect(), {0, 0, 1280, 720});

  // The one-shot fit sets anchors as fractions of the screen.
  SafeArea::Set({128, 72, 1024, 576});
  RectTransform* once = MakeRect("once", canvas->gameObject(), {0, 0}, {5, 5}, {10, 10});
  SafeArea::Fit(once);
  // 128 / 1280 = 0.1 for the left edge, and (72 + 576) / 720 = 0.9 for the top.
  EXPECT_NEAR(once->anchorMin.x, 0.1f, 1e-5f);
  EXPECT_NEAR(once->anchorMax.y, 0.9f, 1e-5f);
  // The old position of 5 and size of 10 must be gone as well, or the rect would not match the
  // area exactly.
  ExpectRect(once->screenRect(), {128, 72, 1024, 576});
}

TEST_F(UiTest, VerticalLayoutStacksChildrenAndFitterSizesTheContent) {
  Canvas* canvas = MakeCanvas();
  RectTransform* list = MakeRect("list", canvas->gameObject(), {0, 1}, {0, 0}, {300, 10});
  // With anchor and pivot both at the top-left, the list grows downwards and its top edge stays at
  // 1080.
  list->pivot = {0, 1};
  auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the expected height and row positions below show.
  group->padding = {5, 5, 10, 20};
  group->spacing = 4;
  group->childControlWidth = true;
  group->childForceExpandHeight = false;
  auto* fit = list->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i)
    rows.push_back(MakeRect("row", list->gameObject(), {0.5f, 0.5f}, {0, 0}, {50, 40}));
  // An inactive child takes no space.
  MakeRect("hidden", list->gameObject(), {0, 0}, {0, 0}, {50, 500})->gameObject()->SetActive(false);

  UiSystem::Layout();
  UiSystem::Layout();
  // The list has to grow from 10 to 158 units. The hidden row would add its 500 and one more gap
  // if it were counted.
  EXPECT_NEAR(list->rect().height, 10 + 3 * 40 + 2 * 4 + 20, 0.01f);
  for (int i = 0; i < 3; ++i) {
    Rect r = rows[static_cast<size_t>(i)]->canvasRect();
    SCOPED_TRACE(i);
    EXPECT_NEAR(r.x, 5, 0.01f);
    EXPECT_NEAR(r.width, 290, 0.01f);  // width controlled: the inner width
    // Each row starts 40 + 4 = 44 below the one before, giving tops at 1070, 1026 and 982.
    EXPECT_NEAR(r.yMax(), 1080 - 10 - i * 44.0f, 0.01f);
    EXPECT_NEAR(r.height, 40, 0.01f);
  }
}

TEST_F(UiTest, HorizontalAndGridLayoutsFillTheirRects) {
  Canvas* canvas = MakeCanvas();
  RectTransform* row = MakeRect("row", canvas->gameObject(), {0, 0}, {0, 0}, {400, 100});
  row->pivot = {0, 0};
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->childControlWidth = h->childControlHeight = true;
  h->spacing = 10;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 3; ++i)
    kids.push_back(MakeRect("k", row->gameObject(), {0, 0}, {0, 0}, {10, 10}));
  UiSystem::Layout();
  for (int i = 0; i < 3; ++i) {
    Rect r = kids[static_cast<size_t>(i)]->canvasRect();
    // Two gaps of 10 leave 380 for three children, about 126.67 each; their own width of 10 does
    // not matter.
    EXPECT_NEAR(r.width, 380.0f / 3, 0.01f);
    EXPECT_NEAR(r.x, i * (380.0f / 3 + 10), 0.01f);
    EXPECT_NEAR(r.height, 100, 0.01f);
  }

  RectTransform* grid = MakeRect("grid", canvas->gameObject(), {0, 1}, {0, 0}, {330, 400});
  grid->pivot = {0, 1};
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(MakeRect("c", grid->gameObject(), {0, 0}, {0, 0}, {1, 1}));
  UiSystem::Layout();
  // Three columns fit in 330 (3 * 100 + 2 * 10).
  Rect fifth = cells[4]->canvasRect();
  // Cells fill row by row, so index 4 is the second column of the second row: x is 100 + 10, and
  // its top is 50 + 5 below the grid's top.
  EXPECT_NEAR(fifth.x, 110, 0.01f);
  EXPECT_NEAR(fifth.yMax(), 1080 - 55, 0.01f);
  // Axis 1 is the vertical one. Five cells in three columns need two rows: 105 units, far less
  // than the grid's actual height of 400.
  EXPECT_NEAR(g->Preferred(1), 2 * 50 + 5, 0.01f);
}

}  // namespace
}  // namespace ui_test
