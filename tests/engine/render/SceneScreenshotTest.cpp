// The headless screenshot check: the test scene (lit crate, sky, fogged ground, a posed figure)
// with a UI on top (solid and gradient quads, a radial fill at 0.25, a clipped quad, English and
// Farsi text as alpha-mask quads), asserted on pixel regions and written as a PNG.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/PosedFigure.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

// A line of text drawn with FreeType into a coverage picture (alpha), as a font atlas holds it.
struct TextPicture {
  Image image;
  int missing = 0;  // characters the font has no glyph for
};

TextPicture DrawText(const std::u32string& text, int pixelSize) {
  TextPicture out;
  FcInit();
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcChar8* file = nullptr;
  std::string path;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  FT_Library lib;
  FT_Face face;
  if (path.empty() || FT_Init_FreeType(&lib)) return out;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return out;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  int width = 4;
  for (char32_t c : text) {
    if (FT_Get_Char_Index(face, c) == 0) ++out.missing;
    if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT))
      width += static_cast<int>(face->glyph->advance.x >> 6);
  }
  int height = pixelSize * 3 / 2, baseline = pixelSize * 2 / 5;
  out.image.Resize(width, height);
  for (size_t i = 0; i < out.image.pixels.size(); i += 4)
    out.image.pixels[i] = out.image.pixels[i + 1] = out.image.pixels[i + 2] = 255;
  int pen = 2;
  for (char32_t c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        int x = pen + face->glyph->bitmap_left + static_cast<int>(col);
        int y = baseline + face->glyph->bitmap_top - 1 - static_cast<int>(row);
        if (x >= 0 && x < width && y >= 0 && y < height)
          out.image.At(x, y)[3] = bm.buffer[row * static_cast<unsigned>(bm.pitch) + col];
      }
    pen += static_cast<int>(face->glyph->advance.x >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  ++out.image.version;
  return out;
}

Quad2D Rect(float x0, float y0, float x1, float y1, Color c) {
  Quad2D q;
  q.corners[0] = {x0, y0};
  q.corners[1] = {x1, y0};
  q.corners[2] = {x1, y1};
  q.corners[3] = {x0, y1};
  for (auto& k : q.colors) k = c;
  return q;
}

// A radial fill as the UI builds it: a fan from 12 o'clock clockwise over fill x 360 degrees,
// one triangle per quad (the last two corners coincide).
void RadialFill(DrawList2D& list, Vec2 centre, float radius, float fill, Color c,
                const Image* sprite) {
  const int steps = 24;
  float total = fill * 2 * math::kPi;
  for (int i = 0; i < steps; ++i) {
    float a0 = total * i / steps, a1 = total * (i + 1) / steps;
    Vec2 p0 = centre + radius * Vec2(std::sin(a0), std::cos(a0));
    Vec2 p1 = centre + radius * Vec2(std::sin(a1), std::cos(a1));
    Quad2D q;
    q.corners[0] = centre;
    q.corners[1] = p0;
    q.corners[2] = p1;
    q.corners[3] = p1;
    auto uv = [&](Vec2 p) { return (p - centre) / (2 * radius) + Vec2(0.5f); };
    q.uvs[0] = uv(centre);
    q.uvs[1] = uv(p0);
    q.uvs[2] = uv(p1);
    q.uvs[3] = uv(p1);
    for (auto& k : q.colors) k = c;
    q.texture = sprite;
    list.quads.push_back(q);
  }
}

// What the test scene must show, whatever UI lies over it.
void CheckScene(const Image& shot) {
  // Not blank: many colours, real contrast.
  std::vector<bool> seen(1 << 15, false);
  int distinct = 0;
  float lo = 1, hi = 0;
  for (int y = 0; y < shot.height; y += 2)
    for (int x = 0; x < shot.width; x += 2) {
      const uint8_t* p = shot.At(x, y);
      int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
      if (!seen[key]) ++distinct, seen[key] = true;
      float l = Luma(Pixel(shot, x, y));
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  EXPECT_GT(distinct, 60);
  EXPECT_GT(hi - lo, 0.5f);

  // The crate: its top face catches the sun, its sides less.
  Object* crate = Object::Find("Crate");
  ASSERT_NE(crate, nullptr);
  auto face = [&](Vec3 localNormal) {
    Vec3 c = crate->transform.TransformPoint(localNormal * 0.5f);
    Vec2 s = ScreenOf(c);
    return Mean(shot, static_cast<int>(s.x), static_cast<int>(s.y), 2);
  };
  Vec3 top = face({0, 1, 0}), front = face({0, 0, -1}), right = face({1, 0, 0});
  EXPECT_GT(Luma(top), Luma(front) + 0.08f) << Str(top) << " vs " << Str(front);
  EXPECT_GT(Luma(top), Luma(right) + 0.04f) << Str(top) << " vs " << Str(right);
  // Still the crate's own orange, not sky or ground.
  EXPECT_GT(top.r, top.b + 0.2f) << Str(top);

  // Sky: lighter towards the horizon, deeper blue overhead.
  Vec3 camPos = Camera::main()->transform().position();
  Vec2 high = ScreenOf(camPos + Vec3(0, std::tan(18 * math::kDeg2Rad), 1) * 100.0f);
  Vec2 low = ScreenOf(camPos + Vec3(0, std::tan(3 * math::kDeg2Rad), 1) * 100.0f);
  ASSERT_GT(high.y, low.y);
  ASSERT_LT(high.y, shot.height);
  Vec3 skyHigh = Mean(shot, shot.width / 2, static_cast<int>(high.y), 1);
  Vec3 skyLow = Mean(shot, shot.width / 2, static_cast<int>(low.y), 1);
  EXPECT_GT(Luma(skyLow), Luma(skyHigh) + 0.05f) << Str(skyLow) << " vs " << Str(skyHigh);
  EXPECT_GT(skyHigh.b - skyHigh.r, skyLow.b - skyLow.r + 0.05f);

  // The figure stands where the scene put it, in its blue shirt.
  Object* soldier = Object::Find("Soldier");
  ASSERT_NE(soldier, nullptr);
  auto* fig = soldier->GetComponent<PosedFigure>();
  ASSERT_NE(fig, nullptr);
  EXPECT_EQ(fig->currentPose(), PosedFigure::Pose::Shoot);
  Vec2 chest = ScreenOf(fig->Joint("Spine")->TransformPoint({0, 0.3f, 0}));
  Vec3 shirt = Mean(shot, static_cast<int>(chest.x), static_cast<int>(chest.y), 1);
  EXPECT_GT(shirt.b, shirt.r + 0.1f) << Str(shirt);
}

class SceneScreenshot : public RenderTest {};

TEST_F(SceneScreenshot, HandBuiltDrawListOverTheScene) {
  LoadSceneDocument("RenderTest");
  // A sky without cloud banks, so the gradient is all there is above the horizon.
  RenderSettings::skybox = Material::CreateSky();
  RenderSettings::skybox->SetColor("_CloudColor", Color::Clear());

  DrawList2D ui;
  Image circle;
  circle.Resize(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = circle.At(x, y);
      p[0] = p[1] = p[2] = 255;
      float d = std::hypot(x - 31.5f, y - 31.5f);
      p[3] = d < 31 ? 255 : 0;
    }
  ui.quads.push_back(Rect(12, 12, 72, 52, Color(0.9f, 0.1f, 0.1f, 1)));  // solid red
  Quad2D grad = Rect(84, 12, 164, 52, Color::White());
  grad.colors[0] = grad.colors[1] = Color(0, 0, 1, 1);  // blue bottom, green top
  grad.colors[2] = grad.colors[3] = Color(0, 1, 0, 1);
  ui.quads.push_back(grad);
  RadialFill(ui, {420, 210}, 40, 0.25f, Color(1, 0.85f, 0.1f, 1), &circle);
  Quad2D clipped = Rect(180, 12, 280, 52, Color(0.1f, 0.2f, 0.95f, 1));
  clipped.clip = {0, 0, 230, 1000};
  ui.quads.push_back(clipped);
  TextPicture english = DrawText(U"Ironpost", 28);
  // "Salam" in presentation forms, stored in visual order: meem, lam-alef, seen.
  TextPicture farsi = DrawText(U"\uFEE1\uFEFC\uFEB3", 28);
  ASSERT_FALSE(english.image.Empty());
  ASSERT_FALSE(farsi.image.Empty());
  EXPECT_EQ(farsi.missing, 0) << "the font lacks Arabic presentation forms";
  auto textQuad = [&](const Image& im, float x, float y) {
    Quad2D q = Rect(x, y, x + im.width, y + im.height, Color(1, 1, 1, 1));
    q.texture = &im;
    q.alphaMask = true;
    ui.quads.push_back(q);
  };
  textQuad(english.image, 12, 226);
  textQuad(farsi.image, 12, 186);
  Renderer::SetUiDrawList(&ui);

  Image shot = Frame();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  ASSERT_TRUE(WritePng("render_scene_drawlist.png", shot));

  CheckScene(shot);

  // UI: solid quad, gradient ends, radial quarter, clip edge.
  EXPECT_TRUE(Near(Mean(shot, 42, 32), {0.9f, 0.1f, 0.1f}, 0.02f)) << Str(Mean(shot, 42, 32));
  Vec3 gradLow = Pixel(shot, 124, 14), gradHigh = Pixel(shot, 124, 50);
  EXPECT_GT(gradLow.b, 0.85f);
  EXPECT_GT(gradHigh.g, 0.85f);
  EXPECT_LT(gradHigh.b, 0.15f);
  Vec3 yellow(1, 0.85f, 0.1f);
  EXPECT_TRUE(Near(Mean(shot, 420 + 18, 210 + 18), yellow, 0.03f));  // first quarter: filled
  EXPECT_FALSE(Near(Mean(shot, 420 - 18, 210 + 18), yellow, 0.2f));  // the rest: scene shows
  EXPECT_FALSE(Near(Mean(shot, 420 + 18, 210 - 18), yellow, 0.2f));
  EXPECT_FALSE(Near(Mean(shot, 420 + 38, 210 + 38), yellow, 0.2f));  // outside the circle
  EXPECT_TRUE(Near(Mean(shot, 205, 32), {0.1f, 0.2f, 0.95f}, 0.02f));
  EXPECT_FALSE(Near(Mean(shot, 255, 32), {0.1f, 0.2f, 0.95f}, 0.2f));

  // Text: white glyph pixels inside each line's box, with the scene showing between them.
  auto coverage = [&](const Image& im, int x0, int y0) {
    int white = 0, other = 0;
    for (int y = y0; y < y0 + im.height; ++y)
      for (int x = x0; x < x0 + im.width; ++x) {
        Vec3 c = Pixel(shot, x, y);
        if (c.r > 0.97f && c.g > 0.97f && c.b > 0.97f && im.At(x - x0, y - y0)[3] == 255)
          ++white;
        else if (im.At(x - x0, y - y0)[3] == 0)
          ++other;
      }
    return std::pair{white, other};
  };
  auto [enWhite, enOther] = coverage(english.image, 12, 226);
  auto [faWhite, faOther] = coverage(farsi.image, 12, 186);
  EXPECT_GT(enWhite, 60);
  EXPECT_GT(enOther, enWhite);
  EXPECT_GT(faWhite, 40);
  EXPECT_GT(faOther, faWhite);

  // The app's path: Screenshot::Write draws the same frame again.
  ASSERT_TRUE(Screenshot::Write("render_scene_again.png"));
  Image again;
  ASSERT_TRUE(LoadImageFile("render_scene_again.png", again));
  ASSERT_EQ(again.pixels.size(), shot.pixels.size());
  EXPECT_EQ(again.pixels, shot.pixels);
}

TEST_F(SceneScreenshot, SceneWithItsInterfaceComponents) {
  Renderer::SetUiSource([] { return &ui::UiSystem::DrawList(); });
  LoadSceneDocument("RenderTest");
  RenderSettings::skybox = Material::CreateSky();
  RenderSettings::skybox->SetColor("_CloudColor", Color::Clear());
  Image shot = Frame();
  ASSERT_TRUE(WritePng("render_scene.png", shot));
  CheckScene(shot);

  auto rectOf = [](const char* name) {
    Object* o = Object::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<ui::RectTransform>()->screenRect() : ui::Rect{};
  };
  // The reload ring: a quarter from twelve o'clock clockwise, in its yellow.
  ui::Rect ring = rectOf("Reload Ring");
  ASSERT_GT(ring.width, 20);
  Vec2 c(ring.x + ring.width / 2, ring.y + ring.height / 2);
  float q = ring.width / 5;
  Vec3 yellow(1, 0xD2 / 255.0f, 0x1A / 255.0f);
  EXPECT_TRUE(Near(Mean(shot, int(c.x + q), int(c.y + q), 1), yellow, 0.03f));
  EXPECT_FALSE(Near(Mean(shot, int(c.x - q), int(c.y + q), 1), yellow, 0.2f));
  EXPECT_FALSE(Near(Mean(shot, int(c.x + q), int(c.y - q), 1), yellow, 0.2f));
  EXPECT_FALSE(Near(Mean(shot, int(c.x - q), int(c.y - q), 1), yellow, 0.2f));

  // Each text line puts glyph pixels of its colour inside its box, with the scene between.
  auto count = [&](const ui::Rect& r, Vec3 colour) {
    int hits = 0, all = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
      for (int x = int(r.x); x < int(r.xMax()); ++x, ++all)
        hits += Near(Pixel(shot, x, y), colour, 0.04f);
    return std::pair{hits, all};
  };
  auto [title, titleAll] = count(rectOf("Title"), {1, 1, 1});
  auto [greeting, greetingAll] = count(rectOf("Greeting"), {0x66 / 255.0f, 0xE0 / 255.0f, 1});
  EXPECT_GT(title, 80);
  EXPECT_LT(title, titleAll / 3);
  EXPECT_GT(greeting, 60);
  EXPECT_LT(greeting, greetingAll / 3);
}

}  // namespace
