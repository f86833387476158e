/*
 * Checks the quads that interface images turn into: corners, uvs, colours, textures, clip
 * rectangles and draw order. Each test builds its canvas and images through the UiTest fixture,
 * changes components, then calls Draw again to see the effect. Expected corners are written as
 * plain pixel numbers, which works because the canvas has scale 1 at the fixture's starting screen
 * size. The fill test measures shapes by area and by sample points, so it does not depend on how
 * an image is split into quads. The sprite test also switches the shared resource root and
 * restores it at its end.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "stb_image_write.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Quads that overlap are counted twice. An image drawn over itself therefore exceeds its expected
// area, which the point test in Covered could not notice.
float TotalArea(const DrawList2D& d) {
  float a = 0;
  for (const auto& q : d.quads) a += QuadArea(q);
  return a;
}

TEST_F(UiTest, SimpleImageIsOneQuadOnItsRect) {
  Canvas* c = MakeCanvas();
  UiImage* img = MakeImage("img", c->gameObject(), {0, 0}, {100, 100}, {200, 100}, {1, 0, 0, 0.5f});
  const auto& d = Draw();
  ASSERT_EQ(d.quads.size(), 1u);
  const Quad2D& q = d.quads[0];
  // The position places the pivot, here the centre: 100 - 200 / 2 = 0 across and 100 - 100 / 2 =
  // 50 up. Corner 2 is the opposite one, at (200, 150).
  EXPECT_EQ(q.corners[0], Vec2(0, 50));
  EXPECT_EQ(q.corners[2], Vec2(200, 150));
  EXPECT_EQ(q.colors[1], Color(1, 0, 0, 0.5f));
  EXPECT_EQ(q.texture, nullptr);

  img->SetSprite(Sprite::Generate("Circle"));
  ASSERT_NE(Draw().quads[0].texture, nullptr);
  EXPECT_EQ(Draw().quads[0].texture->width, 128);
}

struct FillCase {
  const char* name;
  UiImage::FillMethod method;
  // The meaning depends on the method. In the cases below, Radial360 counts 0 bottom, 1 right, 2
  // top, while Horizontal uses 0 for left and 1 for right, and Vertical uses 1 for top.
  int origin;
  bool clockwise;
  float amount;
  float area;    // fraction of the rect
  Vec2 inside;   // a point (fraction of the rect) that must be covered
  Vec2 outside;  // and one that must not
};

// Splits each quad into the triangles 0-1-2 and 0-2-3 and tests the point against both. The point
// is inside when it lies on the same side of all three edges, whichever way the triangle winds. A
// point exactly on an edge counts as covered, so sample points should stay clear of the expected
// cut.
bool Covered(const DrawList2D& d, Vec2 p) {
  for (const auto& q : d.quads) {
    auto side = [](Vec2 a, Vec2 b, Vec2 c) {
      // Twice the signed area of the triangle a, b, c: positive when c is left of the line from a
      // to b, zero when the three are in line.
      return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (int t = 0; t < 2; ++t) {
      Vec2 a = q.corners[0], b = q.corners[t == 0 ? 1 : 2], c = q.corners[t == 0 ? 2 : 3];
      float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
      bool neg = s1 < 0 || s2 < 0 || s3<0, pos = s1> 0 || s2 > 0 || s3 > 0;
      // The area check drops collapsed triangles. With all three corners on one spot every side
      // value is 0, so neither sign appears and any point at all would pass as covered.
      if (!(neg && pos) && std::abs(side(a, b, c)) > 1e-3f) return true;
    }
  }
  return false;
}

TEST_F(UiTest, FilledImagesCoverTheirFillAmount) {
  using M = UiImage::FillMethod;
  const FillCase cases[] = {
      {"radial 360 quarter from bottom, clockwise: bottom-left",
       M::Radial360,
       0,
       true,
       0.25f,
       0.25f,
       {0.25f, 0.25f},
       {0.75f, 0.25f}},
      {"radial 360 quarter from top, counter-clockwise: top-left",
       M::Radial360,
       2,
       false,
       0.25f,
       0.25f,
       {0.25f, 0.75f},
       {0.75f, 0.75f}},
      {"radial 360 quarter from right, clockwise: bottom-right",
       M::Radial360,
       1,
       true,
       0.25f,
       0.25f,
       {0.75f, 0.25f},
       {0.75f, 0.75f}},
      {"radial 360 half", M::Radial360, 0, true, 0.5f, 0.5f, {0.25f, 0.75f}, {0.75f, 0.5f}},
      {"radial 360 three quarters",
       M::Radial360,
       0,
       true,
       0.75f,
       0.75f,
       {0.75f, 0.75f},
       {0.75f, 0.25f}},
      {"radial 360 full", M::Radial360, 3, false, 1.0f, 1.0f, {0.9f, 0.1f}, {2, 2}},
      {"radial 180 half from bottom",
       M::Radial180,
       0,
       true,
       0.5f,
       0.5f,
       {0.25f, 0.5f},
       {0.75f, 0.5f}},
      {"radial 90 half from bottom-left",
       M::Radial90,
       0,
       true,
       0.5f,
       0.5f,
       {0.2f, 0.6f},
       {0.6f, 0.2f}},
      {"horizontal 0.3 from left", M::Horizontal, 0, true, 0.3f, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
      {"horizontal 0.3 from right", M::Horizontal, 1, true, 0.3f, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
      {"vertical 0.6 from top", M::Vertical, 1, true, 0.6f, 0.6f, {0.5f, 0.5f}, {0.5f, 0.3f}},
      {"empty", M::Radial360, 0, true, 0.0f, 0.0f, {2, 2}, {0.5f, 0.5f}},
  };
  Canvas* c = MakeCanvas();
  // The rect is 400 by 300 on purpose of the radial cases: a half Radial90 must cut along the
  // rect's diagonal to cover 0.5. A true 45 degree cut would cover only 300 * 300 / 2 = 45000 of
  // 120000 units, or 0.375.
  UiImage* img = MakeImage("fill", c->gameObject(), {0, 0}, {200, 150}, {400, 300});
  img->type = UiImage::Type::Filled;
  Rect r = img->rectTransform()->screenRect();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    img->fillMethod = k.method;
    img->fillOrigin = k.origin;
    img->fillClockwise = k.clockwise;
    img->fillAmount = k.amount;
    const DrawList2D& d = Draw();
    EXPECT_NEAR(TotalArea(d) / (r.width * r.height), k.area, 1e-3f);
    // A coordinate above 1 marks a point that does not apply: a full image has no uncovered point
    // and an empty one has no covered point, so those cases use {2, 2}.
    if (k.inside.x <= 1) {
      EXPECT_TRUE(Covered(d, r.min() + k.inside * r.size()));
    }
    if (k.outside.x <= 1) {
      EXPECT_FALSE(Covered(d, r.min() + k.outside * r.size()));
    }
    // The uvs follow the positions.
    for (const auto& q : d.quads)
      for (int i = 0; i < 4; ++i) {
        // Where the corner lies as a fraction of the whole rect, not of the filled part. A cut at
        // (200, 150) must have uv (0.5, 0.5), so filling reveals the picture without squeezing it.
        Vec2 n = (q.corners[i] - r.min()) / r.size();
        EXPECT_NEAR(q.uvs[i].x, n.x, 1e-4f);
        EXPECT_NEAR(q.uvs[i].y, n.y, 1e-4f);
      }
  }
}

TEST_F(UiTest, SlicedImagesKeepTheirBorders) {
  Canvas* c = MakeCanvas();
  UiImage* img = MakeImage("panel", c->gameObject(), {0, 0}, {250, 150}, {500, 300});
  img->sprite.SetPath("Shapes/RoundedRect");
  img->type = UiImage::Type::Sliced;
  const auto& d = Draw();
  ASSERT_EQ(d.quads.size(), 9u);
  // Bottom-left corner piece: the 24-unit border, the border's uvs.
  EXPECT_EQ(d.quads[0].corners[0], Vec2(0, 0));
  // The border keeps its own size however large the image is. Plain stretching would make it 500 *
  // 24 / 64 = 187.5 wide.
  EXPECT_EQ(d.quads[0].corners[2], Vec2(24, 24));
  EXPECT_NEAR(d.quads[0].uvs[2].x, 24.0f / 64, 1e-5f);
  // Together the nine pieces must tile the rect with neither gaps nor overlaps: 500 * 300 =
  // 150000.
  EXPECT_NEAR(TotalArea(d), 500 * 300, 0.5f);
  img->fillCenter = false;
  EXPECT_EQ(Draw().quads.size(), 8u);
}

TEST_F(UiTest, GradientRecoloursTheMesh) {
  Canvas* c = MakeCanvas();
  UiImage* img = MakeImage("g", c->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* g = img->gameObject()->AddComponent<UiGradient>();
  g->color1 = Color::Red();
  g->color2 = {0, 0, 1, 1};
  auto q = Draw().quads.at(0);
  // Corners run from bottom-left through bottom-right and top-right to top-left, so 0 and 3 share
  // the left edge. Vertically, color1 is the top and color2 the bottom; horizontally, color1 is
  // the left.
  EXPECT_EQ(q.colors[0], Color(0, 0, 1, 1));  // bottom
  EXPECT_EQ(q.colors[3], Color(1, 0, 0, 1));  // top
  g->direction = UiGradient::Direction::Horizontal;
  q = Draw().quads.at(0);
  EXPECT_EQ(q.colors[0], Color(1, 0, 0, 1));  // left
  EXPECT_EQ(q.colors[1], Color(0, 0, 1, 1));  // right
  g->direction = UiGradient::Direction::FourCorners;
  g->bottomRight = Color::Green();
  g->topLeft = {0, 0, 0, 1};
  q = Draw().quads.at(0);
  EXPECT_EQ(q.colors[1], Color::Green());
  EXPECT_EQ(q.colors[3], Color(0, 0, 0, 1));
  // Gradient on the image's own colour; a disabled effect does nothing.
  img->color = {1, 1, 1, 0.5f};
  // Colours multiply per channel: green (0, 1, 0, 1) times (1, 1, 1, 0.5) gives (0, 1, 0, 0.5).
  EXPECT_EQ(Draw().quads.at(0).colors[1], Color(0, 1, 0, 0.5f));
  g->SetEnabled(false);
  EXPECT_EQ(Draw().quads.at(0).colors[1], Color(1, 1, 1, 0.5f));
}

TEST_F(UiTest, DrawOrderFollowsCanvasesAndHierarchy) {
  Canvas* top = MakeCanvas("top", 5);
  Canvas* bottom = MakeCanvas("bottom", 0);
  MakeImage("T", top->gameObject(), {0, 0}, {10, 10}, {10, 10}, {1, 0, 0, 1});
  UiImage* parent = MakeImage("P", bottom->gameObject(), {0, 0}, {10, 10}, {10, 10}, {0, 1, 0, 1});
  MakeImage("C", parent->gameObject(), {0, 0}, {0, 0}, {10, 10}, {0, 0, 1, 1});
  MakeImage("S", bottom->gameObject(), {0, 0}, {10, 10}, {10, 10}, {1, 1, 0, 1});
  // Turns the draw list into a string, one letter per quad, first drawn first. Quads are
  // recognised by colour alone, and any unknown colour reads as S, so a new image here needs its
  // own colour and branch.
  auto order = [&] {
    std::string s;
    for (const auto& q : Draw().quads)
      s += q.colors[0] == Color(1, 0, 0, 1)   ? 'T'
           : q.colors[0] == Color(0, 1, 0, 1) ? 'P'
           : q.colors[0] == Color(0, 0, 1, 1) ? 'C'
                                              : 'S';
    return s;
  };
  // The canvas with the higher sortingOrder comes last although it was made first. Within a canvas
  // a parent precedes its children, and a child precedes its parent's next sibling.
  EXPECT_EQ(order(), "PCST");
  parent->transform().SetAsLastSibling();
  EXPECT_EQ(order(), "SPCT");
  top->sortingOrder = -1;
  EXPECT_EQ(order(), "TSPC");
  // Hidden things are not drawn.
  parent->SetEnabled(false);
  // Disabling the image component hides only that image, and its child C is still drawn.
  // Deactivating the object, as below, hides the child too.
  EXPECT_EQ(order(), "TSC");
  parent->gameObject()->SetActive(false);
  EXPECT_EQ(order(), "TS");
  top->SetEnabled(false);
  EXPECT_EQ(order(), "S");
}

TEST_F(UiTest, MasksClipAndCanvasGroupsFade) {
  Canvas* c = MakeCanvas();
  UiImage* view = MakeImage("view", c->gameObject(), {0, 0}, {100, 100}, {200, 200});
  view->gameObject()->AddComponent<RectMask2D>();
  // Centred on the view's right edge at x = 200, it spans 150 to 250, so half of it lies outside
  // the mask.
  MakeImage("half out", view->gameObject(), {0.5f, 0.5f}, {100, 0}, {100, 50});
  MakeImage("far out", view->gameObject(), {0.5f, 0.5f}, {1000, 0}, {100, 50});
  const auto& d = Draw();
  ASSERT_EQ(d.quads.size(), 2u);  // the view and the half-visible child
  EXPECT_EQ(d.quads[1].clip, Vec4(0, 0, 200, 200));
  // The mask's rectangle is also put on the quad of the object that carries the mask.
  EXPECT_EQ(d.quads[0].clip, Vec4(0, 0, 200, 200));

  auto* group = view->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  EXPECT_NEAR(Draw().quads[1].colors[0].a, 0.5f, 1e-6f);
  group->alpha = 0;
  // At alpha 0 the quads are left out altogether, not emitted as transparent ones.
  EXPECT_TRUE(Draw().quads.empty());
}

TEST_F(UiTest, SpritesLoadFromPngsAndShapes) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("ui_sprites_" + std::to_string(::getpid()));
  fs::create_directories(dir / "ui");
  // 2x2: top row red, bottom row blue (PNG rows run top-down).
  unsigned char px[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_NE(stbi_write_png((dir / "ui" / "Flag.png").c_str(), 2, 2, 4, px, 8), 0);
  std::string oldRoot = Resources::Root();
  Resources::SetRoot(dir.string());
  Resources::ClearCache();
  auto s = Resources::Load<Sprite>("ui/Flag");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size(), Vec2(2, 2));
  // Row 0 is the bottom: blue.
  EXPECT_EQ(s->texture->pixels[2], 255);
  EXPECT_EQ(s->texture->pixels[0], 0);
  // Each row takes 2 * 4 = 8 bytes, so byte 8 is the red channel of the upper row.
  EXPECT_EQ(s->texture->pixels[8 + 0], 255);

  for (const auto& name : Sprite::Shapes())
    EXPECT_NE(Resources::Load<Sprite>("Shapes/" + name), nullptr) << name;
  EXPECT_EQ(Resources::Load<Sprite>("Shapes/Nope"), nullptr);

  // A missing sprite is reported once, not every frame, and draws as a plain rectangle.
  Canvas* c = MakeCanvas();
  UiImage* img = MakeImage("img", c->gameObject(), {0, 0}, {0, 0}, {10, 10});
  img->sprite.SetPath("ui/Missing");
  // Cleared after the path is set, so the single report must come from the four frames that
  // follow.
  log.Clear();
  RunFrames(4);
  EXPECT_EQ(log.Count("ui/Missing"), 1);
  EXPECT_EQ(Draw().quads.at(0).texture, nullptr);
  Resources::SetRoot(oldRoot);
  Resources::ClearCache();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ui_test
