// What the GL backend draws, checked on pixels of real llvmpipe frames.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PosedFigure.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

constexpr int kCx = RenderTest::kWidth / 2, kCy = RenderTest::kHeight / 2;

// Corners run from the origin along x, then up and back. The y axis agrees with Pixel, so the same
// coordinates can be used for drawing and sampling. The quad points at the image without owning
// it, so the image must outlive the frames that draw it.
Quad2D FullScreen(const Image* tex) {
  Quad2D q;
  q.corners[0] = {0, 0};
  q.corners[1] = {float(RenderTest::kWidth), 0};
  q.corners[2] = {float(RenderTest::kWidth), float(RenderTest::kHeight)};
  q.corners[3] = {0, float(RenderTest::kHeight)};
  q.texture = tex;
  return q;
}

// Writes opaque RGBA pixels and leaves the version alone; the upload test depends on that to
// change a picture silently.
void Fill(Image& im, uint8_t r, uint8_t g, uint8_t b) {
  for (size_t i = 0; i < im.pixels.size(); i += 4) {
    im.pixels[i] = r;
    im.pixels[i + 1] = g;
    im.pixels[i + 2] = b;
    im.pixels[i + 3] = 255;
  }
}

// The object must already have a Camera. A flat background gives the pixel checks a known colour
// wherever nothing is drawn.
Camera* SolidCamera(Object* o, Color bg) {
  auto* c = o->GetComponent<Camera>();
  c->clearFlags = Camera::ClearFlags::SolidColor;
  c->backgroundColor = bg;
  return c;
}

class RendererTest : public RenderTest {};

TEST_F(RendererTest, TexturesUploadOnceAndAgainWhenTheirVersionChanges) {
  // An optional keeps its value in place, so reset and emplace later put a different Image at the
  // very same address.
  std::optional<Image> im(std::in_place);
  im->Resize(4, 4);
  Fill(*im, 255, 0, 0);
  DrawList2D ui;
  ui.quads.push_back(FullScreen(&*im));
  Renderer::SetUiDrawList(&ui);
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {1, 0, 0}, 0.01f));
  // The count belongs to the latest frame: one upload when the picture is first drawn, none in the
  // next frame.
  EXPECT_EQ(Renderer::stats().textureUploads, 1);
  Frame();
  EXPECT_EQ(Renderer::stats().textureUploads, 0) << "an unchanged picture stays on the GPU";

  Fill(*im, 0, 255, 0);  // changed without telling: the cached copy still shows
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {1, 0, 0}, 0.01f));
  // Raising the version is what makes the renderer copy the pixels again; writing them is not
  // enough.
  ++im->version;
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {0, 1, 0}, 0.01f));
  EXPECT_EQ(Renderer::stats().textureUploads, 1);

  // A new picture that happens to reuse the address and version is still new to the GPU.
  unsigned v = im->version;
  im.reset();
  im.emplace();
  im->Resize(4, 4);
  // Address and version now both match the old picture, so a cache that relied on those two would
  // wrongly show green instead of blue.
  im->version = v;
  Fill(*im, 0, 0, 255);
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {0, 0, 1}, 0.01f));
}

TEST_F(RendererTest, UiModesSolidTextureAndMaskAndCornerColours) {
  Image tex;
  tex.Resize(2, 2);
  Fill(tex, 255, 128, 0);
  // Alpha 128 is about half of 255, which makes blending easy to tell from plain drawing.
  for (int i = 0; i < 4; ++i) tex.pixels[i * 4 + 3] = 128;  // half coverage everywhere
  ++tex.version;
  DrawList2D ui;
  // Moves the left and right corners of a full-screen quad, giving a full-height strip between x0
  // and x1.
  auto band = [&](float x0, float x1, const Image* t, bool mask, Color c) {
    Quad2D q = FullScreen(t);
    q.corners[0].x = q.corners[3].x = x0;
    q.corners[1].x = q.corners[2].x = x1;
    q.alphaMask = mask;
    for (auto& k : q.colors) k = c;
    ui.quads.push_back(q);
  };
  band(0, 100, nullptr, false, {0.2f, 0.4f, 0.6f, 1});  // solid
  band(100, 200, &tex, false, {1, 1, 1, 1});            // colour x texture (alpha 0.5)
  band(200, 300, &tex, true, {0, 1, 0, 1});             // colour x texture alpha
  Renderer::SetUiDrawList(&ui);
  Object* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  SolidCamera(cam, Color::Black());
  Image shot = Frame();
  EXPECT_TRUE(Near(Pixel(shot, 50, kCy), {0.2f, 0.4f, 0.6f}, 0.01f));
  // Over black, (255, 128, 0) at half alpha gives about (0.5, 0.25, 0).
  EXPECT_TRUE(Near(Pixel(shot, 150, kCy), {0.5f, 0.25f, 0}, 0.02f)) << Str(Pixel(shot, 150, kCy));
  // In mask mode the texture supplies alpha alone: green at half strength, with no trace of the
  // texture's orange.
  EXPECT_TRUE(Near(Pixel(shot, 250, kCy), {0, 0.5f, 0}, 0.02f)) << Str(Pixel(shot, 250, kCy));
  EXPECT_TRUE(Near(Pixel(shot, 350, kCy), {0, 0, 0}, 0.01f));
  EXPECT_EQ(Renderer::stats().uiQuads, 3);
  // Solid quads join the textured batch next to them.
  EXPECT_LE(Renderer::stats().drawCalls, 2);
}

TEST_F(RendererTest, UiSourceIsAskedAtEveryDrawAndSurvivesANewContext) {
  DrawList2D ui;
  int asked = 0;
  // The callback counts its calls and answers red on odd ones and green on even ones, so the
  // colour on screen tells which call produced it.
  Renderer::SetUiSource([&] {
    ++asked;
    // Built on demand, as the UI does when its own hook has not run yet this frame.
    ui.Clear();
    Quad2D q = FullScreen(nullptr);
    for (auto& c : q.colors) c = asked % 2 ? Color::Red() : Color::Green();
    ui.quads.push_back(q);
    return &ui;
  });
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {1, 0, 0}, 0.01f));
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {0, 1, 0}, 0.01f));
  EXPECT_EQ(asked, 2);
  // The source is not registered again after the context is replaced. The third call is odd, so
  // red shows that it survived.
  ASSERT_TRUE(Renderer::CreateHeadless(kWidth, kHeight));
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {1, 0, 0}, 0.01f));
  // The callback refers to local variables, so it must be removed before the test returns.
  Renderer::SetUiSource(nullptr);
  EXPECT_EQ(Renderer::uiDrawList(), nullptr);
}

TEST_F(RendererTest, SkyTurnsWithItsRotationProperty) {
  // The camera tilts slightly upwards so that the sampled row, three quarters of the way up the
  // picture, falls on the sky.
  MakeCamera({0, 1, 0}, {0, 1.3f, 10});
  RenderSettings::skybox = Material::CreateSky();
  auto sample = [&] {
    Image shot = Frame();
    std::vector<Vec3> row;
    // One pixel in eight across 480 columns gives 60 samples.
    for (int x = 0; x < kWidth; x += 8) row.push_back(Pixel(shot, x, kHeight * 3 / 4));
    return row;
  };
  auto a = sample();
  RenderSettings::skybox->SetFloat("_Rotation", 90);
  auto b = sample();
  RenderSettings::skybox->SetFloat("_Rotation", 360);
  auto c = sample();
  float ab = 0, ac = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // The largest difference is kept, not the mean, so that a change in a small part of the row
    // still counts.
    ab = std::max(ab, glm::length(a[i] - b[i]));
    ac = std::max(ac, glm::length(a[i] - c[i]));
  }
  EXPECT_GT(ab, 0.05f) << "a quarter turn moves the clouds";
  EXPECT_LT(ac, 0.01f) << "a full turn is back where it was";
}

TEST_F(RendererTest, TextureOffsetScrollsTheSurface) {
  // The tiny z offset keeps the view from pointing exactly along the vertical axis, where the
  // camera's up direction would be undefined.
  MakeCamera({0, 3, 0}, {0, 0, 0.001f});
  Object* sea = MakeMesh("Sea", Mesh::Primitive::Plane, {0, 0, 0}, Color::White());
  auto mat = std::make_shared<Material>(Material::Shader::Unlit);
  mat->mainTexture = std::make_shared<Image>();
  mat->mainTexture->Resize(1, 8);
  for (int y = 0; y < 8; ++y) {
    uint8_t* p = mat->mainTexture->At(0, y);
    // The rows form a grey ramp from 0 to 224 in steps of 32. An offset of 0.25 moves the lookup
    // by two of the eight rows, or 64 steps of grey where the ramp does not wrap.
    p[0] = p[1] = p[2] = static_cast<uint8_t>(y * 32);
    p[3] = 255;
  }
  sea->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
  Vec3 a = Mean(Frame(), kCx, kCy, 1);
  mat->SetTextureOffset("_BaseMap", {0, 0.25f});
  Vec3 b = Mean(Frame(), kCx, kCy, 1);
  // A whole unit is one full repeat, so the surface must look as it did at offset 0.
  mat->SetTextureOffset("_BaseMap", {0, 1});
  Vec3 c = Mean(Frame(), kCx, kCy, 1);
  EXPECT_GT(glm::length(a - b), 0.2f) << Str(a) << " " << Str(b);
  EXPECT_LT(glm::length(a - c), 0.02f) << "the texture repeats";
}

TEST_F(RendererTest, FogFadesDistantSurfacesToTheFogColour) {
  Object* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  SolidCamera(cam, Color::Black());
  Object* nearBox = MakeMesh("Near", Mesh::Primitive::Cube, {-1.2f, 0, 4}, Color::Red());
  Object* farBox = MakeMesh("Far", Mesh::Primitive::Cube, {8, 0, 40}, Color::Red());
  // Unlit materials keep lighting out of the result, so any change in the red comes from the fog.
  for (Object* o : {nearBox, farBox})
    o->GetComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>(Material::Shader::Unlit));
  nearBox->GetComponent<MeshRenderer>()->sharedMaterial()->color = Color::Red();
  farBox->GetComponent<MeshRenderer>()->sharedMaterial()->color = Color::Red();
  farBox->transform.SetLocalScale(Vec3(6));
  RenderSettings::fog = true;
  RenderSettings::fogColor = Color(0.2f, 0.6f, 1.0f, 1);
  // The near face lies at z = 3.5, closer than the start of the fog, and the far face at z = 37,
  // well beyond its end. One must stay pure red and the other take the full fog colour.
  RenderSettings::fogStartDistance = 5;
  RenderSettings::fogEndDistance = 20;
  Image shot = Frame();
  Vec2 n = ScreenOf(nearBox->transform.position() - Vec3(0, 0, 0.5f));
  // The far cube is scaled by 6, so its front face is 3 units before its centre; the unit cube's
  // is 0.5 before.
  Vec2 f = ScreenOf(farBox->transform.position() - Vec3(0, 0, 3));
  EXPECT_TRUE(Near(Mean(shot, int(n.x), int(n.y), 1), {1, 0, 0}, 0.01f));
  EXPECT_TRUE(Near(Mean(shot, int(f.x), int(f.y), 1), {0.2f, 0.6f, 1}, 0.01f));

  for (auto mode :
       {RenderSettings::FogMode::Exponential, RenderSettings::FogMode::ExponentialSquared}) {
    // Camera and boxes have not moved, so the same screen points serve again. Exponential fog has
    // no exact start or end, hence the looser limits.
    RenderSettings::fogMode = mode;
    RenderSettings::fogDensity = 0.08f;
    shot = Frame();
    Vec3 nc = Mean(shot, int(n.x), int(n.y), 1), fc = Mean(shot, int(f.x), int(f.y), 1);
    EXPECT_GT(nc.r, fc.r + 0.3f) << "farther is foggier";
    EXPECT_GT(fc.b, 0.8f) << "far is mostly fog";
  }
}

TEST_F(RendererTest, LinesAndParticlesShowWhereTheyAre) {
  Object* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
  SolidCamera(cam, Color::Black());
  Object* lineObj = Object::Create("Line");
  auto* line = lineObj->AddComponent<LineRenderer>();
  line->positions = {{-3, 1, 0}, {3, 1, 0}};
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = line->endColor = Color::Red();
  Object* fx = Object::Create("Sparks");
  fx->transform.SetPosition({0, -1, 0});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->main.startSpeed = 0;
  ps->main.startSize = 0.8f;
  ps->main.startLifetime = 10;
  ps->main.startColor = Color::Green();
  ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  // No steady emission, no speed and a zero radius: the three emitted particles sit exactly on the
  // emitter.
  ps->emission.rateOverTime = 0;
  ps->shape.radius = 0;
  ps->Emit(3);
  Image shot = Frame();
  Vec2 l = ScreenOf({0, 1, 0}), p = ScreenOf({0, -1, 0});
  EXPECT_TRUE(Near(Pixel(shot, int(l.x), int(l.y)), {1, 0, 0}, 0.01f));
  EXPECT_TRUE(Near(Pixel(shot, int(l.x), int(l.y) + 20), {0, 0, 0}, 0.01f)) << "a thin line";
  Vec3 centre = Pixel(shot, int(p.x), int(p.y));
  EXPECT_GT(centre.g, 0.8f) << Str(centre);
  EXPECT_LT(centre.r, 0.05f);
  // Soft round sprites: the corner of the quad is left clear.
  float half = (ScreenOf({0.4f, -1, 0}).x - p.x);
  // The offset is 0.95 of the half size on both axes, about 1.34 half sizes along the diagonal,
  // which is outside the round sprite but inside its quad.
  EXPECT_LT(Pixel(shot, int(p.x + half * 0.95f), int(p.y + half * 0.95f)).g, 0.05f);

  // With the line switched off and the particles cleared, the same pixels must turn black, which
  // shows that the colours came from them.
  lineObj->SetActive(false);
  ps->Clear();
  shot = Frame();
  EXPECT_TRUE(Near(Pixel(shot, int(l.x), int(l.y)), {0, 0, 0}, 0.01f));
  EXPECT_TRUE(Near(Pixel(shot, int(p.x), int(p.y)), {0, 0, 0}, 0.01f));
}

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheirRectsWithTheirMasks) {
  Object* a = MakeCamera({0, 0, -5}, {0, 0, 0});
  SolidCamera(a, Color::Red());
  Object* b = Object::Create("Minimap");
  b->transform.SetPosition({0, 0, -5});
  auto* cb = b->AddComponent<Camera>();
  cb->clearFlags = Camera::ClearFlags::SolidColor;
  cb->backgroundColor = Color(0, 0, 1, 1);
  // The rectangle is in fractions of the screen: x, y, width and height, so this camera covers the
  // right half.
  cb->rect = {0.5f, 0, 0.5f, 1};
  // The higher depth draws later, so the minimap lands on top of the main camera's picture.
  cb->depth = 1;
  // A mask with bit 5 cleared, which leaves out layer 5 and keeps the others.
  cb->cullingMask = ~(1 << 5);
  Object* box = MakeMesh("Box", Mesh::Primitive::Cube, {0, 0, 0}, Color::White());
  box->layer = 5;
  Image shot = Frame();
  EXPECT_TRUE(Near(Pixel(shot, 10, 10), {1, 0, 0}, 0.01f));
  EXPECT_TRUE(Near(Pixel(shot, kWidth - 10, 10), {0, 0, 1}, 0.01f));
  // The main camera sees the box (its left half shows); the minimap's mask leaves it out.
  EXPECT_FALSE(Near(Pixel(shot, kCx - 10, kCy), {1, 0, 0}, 0.1f));
  // Just right of the centre the main camera's box would show, so blue proves that the minimap
  // cleared its own area.
  EXPECT_TRUE(Near(Pixel(shot, kCx + 10, kCy), {0, 0, 1}, 0.01f));
  // Column 360 is the middle of the right half, where the minimap would see a box at the origin.
  int quarter = kWidth * 3 / 4;
  EXPECT_TRUE(Near(Pixel(shot, quarter, kCy), {0, 0, 1}, 0.01f));
  // Layer 0 is in the mask, so the same box must now appear in the minimap.
  box->layer = 0;
  EXPECT_FALSE(Near(Pixel(Frame(), quarter, kCy), {0, 0, 1}, 0.1f));
}

TEST_F(RendererTest, WithoutACameraTheScreenIsBlackAndTheUiStillDraws) {
  MakeMesh("Box", Mesh::Primitive::Cube, {0, 0, 0}, Color::White());
  Quad2D q = FullScreen(nullptr);
  // The corners are reduced to a square of 100 by 100 pixels at the origin; the rest of the screen
  // has to be black.
  q.corners[2] = q.corners[3] = {0, 0};
  q.corners[2] = {100, 100};
  q.corners[1] = {100, 0};
  q.corners[3] = {0, 100};
  for (auto& c : q.colors) c = Color::Green();
  DrawList2D ui;
  ui.quads.push_back(q);
  Renderer::SetUiDrawList(&ui);
  Image shot = Frame();
  EXPECT_TRUE(Near(Pixel(shot, kCx + 100, kCy), {0, 0, 0}, 0.001f));
  EXPECT_TRUE(Near(Pixel(shot, 50, 50), {0, 1, 0}, 0.001f));
  // The box exists, but without a camera no mesh is drawn or counted.
  EXPECT_EQ(Renderer::stats().meshes, 0);
}

TEST_F(RendererTest, LightingSunAmbientPointLightsAndUnlit) {
  Object* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
  SolidCamera(cam, Color::Black());
  RenderSettings::ambientLight = Color(0.1f, 0.1f, 0.1f, 1);
  MakeMesh("Lit", Mesh::Primitive::Cube, {-1.5f, 0, 0}, Color::White());
  Object* flat = MakeMesh("Flat", Mesh::Primitive::Cube, {1.5f, 0, 0}, Color(0.3f, 0.6f, 0.9f, 1));
  // Asking for material() gives this cube its own copy, so making it unlit leaves the lit cube
  // alone.
  flat->GetComponent<MeshRenderer>()->material()->shader = Material::Shader::Unlit;
  // The points lie on the front faces, at z = -0.5, and not at the cube centres.
  Vec2 l = ScreenOf({-1.5f, 0, -0.5f}), f = ScreenOf({1.5f, 0, -0.5f});
  Image shot = Frame();
  EXPECT_TRUE(Near(Pixel(shot, int(l.x), int(l.y)), {0.1f, 0.1f, 0.1f}, 0.01f)) << "ambient only";
  EXPECT_TRUE(Near(Pixel(shot, int(f.x), int(f.y)), {0.3f, 0.6f, 0.9f}, 0.01f)) << "unlit";

  Object* sun = MakeSun({0, 0, 0}, 0.5f);  // shining along +Z, onto the faces we see
  sun->GetComponent<Light>()->color = Color(1, 0.5f, 0.5f, 1);
  shot = Frame();
  // The light meets the face head on, so red is 0.1 + 0.5 x 1 = 0.6, and green and blue are 0.1 +
  // 0.5 x 0.5 = 0.35.
  EXPECT_TRUE(Near(Pixel(shot, int(l.x), int(l.y)), {0.6f, 0.35f, 0.35f}, 0.01f))
      << Str(Pixel(shot, int(l.x), int(l.y)));
  EXPECT_TRUE(Near(Pixel(shot, int(f.x), int(f.y)), {0.3f, 0.6f, 0.9f}, 0.01f));
  // The sun is switched off so that the lamp is the one light besides the ambient.
  sun->SetActive(false);

  Object* lamp = Object::Create("Lamp");
  auto* pl = lamp->AddComponent<Light>();
  pl->type = Light::Type::Point;
  pl->range = 3;
  pl->intensity = 1;
  // The lamp is 1 unit in front of the face, inside its range of 3. The later position at z = -9
  // is 8.5 units away, which leaves the ambient 0.1.
  lamp->transform.SetPosition({-1.5f, 0, -1.5f});
  shot = Frame();
  float brightLit = Pixel(shot, int(l.x), int(l.y)).r;
  EXPECT_GT(brightLit, 0.3f) << "the lamp lights the box before it";
  lamp->transform.SetPosition({-1.5f, 0, -9});
  EXPECT_NEAR(Pixel(Frame(), int(l.x), int(l.y)).r, 0.1f, 0.01f) << "out of range";

  // Trilight ambient: faces up take the sky colour, faces down the ground colour.
  RenderSettings::ambientMode = RenderSettings::AmbientMode::Trilight;
  RenderSettings::ambientSkyColor = Color(0, 0, 1, 1);
  RenderSettings::ambientEquatorColor = Color(0, 1, 0, 1);
  RenderSettings::ambientGroundColor = Color(1, 0, 0, 1);
  // From above and in front, the camera sees both the top and the front face. The front face has a
  // level normal and takes the equator colour, green.
  cam->transform.SetPosition({-1.5f, 4, -4});
  cam->transform.LookAt(Vec3(-1.5f, 0, 0));
  shot = Frame();
  Vec2 top = ScreenOf({-1.5f, 0.5f, 0}), front = ScreenOf({-1.5f, 0, -0.5f});
  EXPECT_TRUE(Near(Pixel(shot, int(top.x), int(top.y)), {0, 0, 1}, 0.01f));
  EXPECT_TRUE(Near(Pixel(shot, int(front.x), int(front.y)), {0, 1, 0}, 0.01f));
}

TEST_F(RendererTest, TransparentMaterialsBlendOverWhatIsBehind) {
  Object* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
  SolidCamera(cam, Color::Black());
  Object* back = MakeMesh("Back", Mesh::Primitive::Quad, {0, 0, 2}, Color::Red());
  back->transform.SetLocalScale(Vec3(6));
  back->GetComponent<MeshRenderer>()->material()->shader = Material::Shader::Unlit;
  Object* glass = MakeMesh("Glass", Mesh::Primitive::Quad, {0, 0, 0}, Color(0, 0, 1, 0.5f));
  glass->GetComponent<MeshRenderer>()->material()->shader = Material::Shader::Unlit;
  // Half-transparent blue over red gives 0.5 of each. The alpha of 0.5 is enough for blending; the
  // material's transparent flag is not set here.
  EXPECT_TRUE(Near(Pixel(Frame(), kCx, kCy), {0.5f, 0, 0.5f}, 0.01f));
}

TEST_F(RendererTest, FigureTintColoursEveryPart) {
  Object* cam = MakeCamera({0, 1.2f, 2.5f}, {0, 1.2f, 0});
  SolidCamera(cam, Color::Black());
  // The yaw of 180 degrees turns the sun towards -Z, onto the side of the figure that the camera
  // sees.
  MakeSun({30, 180, 0});
  Object* o = Object::Create("Enemy");
  o->BeginConstruction();
  auto* fig = o->AddComponent<PosedFigure>();
  fig->shirtColor = Color(0.8f, 0.8f, 0.8f, 1);
  o->EndConstruction();
  Vec2 chest = ScreenOf(fig->Joint("Spine")->TransformPoint({0, 0.3f, 0.05f}));
  Vec3 before = Pixel(Frame(), int(chest.x), int(chest.y));
  // The tint multiplies the part colours: a grey of 0.8 times red keeps its red channel and loses
  // green and blue.
  fig->material()->color = Color::Red();
  Vec3 after = Pixel(Frame(), int(chest.x), int(chest.y));
  EXPECT_GT(before.g, 0.4f) << Str(before);
  EXPECT_NEAR(after.r, before.r, 0.01f);
  EXPECT_LT(after.g, 0.01f);
  EXPECT_LT(after.b, 0.01f);
}

TEST_F(RendererTest, OffViewObjectsAreCulledAndResizeReachesInput) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeMesh("Seen", Mesh::Primitive::Cube, {0, 0, 0}, Color::White());
  MakeMesh("Behind", Mesh::Primitive::Cube, {0, 0, -20}, Color::White());
  MakeMesh("Aside", Mesh::Primitive::Sphere, {50, 0, 0}, Color::White());
  Frame();
  // One cube lies behind the camera and the sphere far to the side, so a single mesh remains.
  EXPECT_EQ(Renderer::stats().meshes, 1);
  Renderer::Resize(200, 100);
  Image shot = Frame();
  EXPECT_EQ(shot.width, 200);
  EXPECT_EQ(shot.height, 100);
  EXPECT_EQ(Input::screenSize(), Vec2(200, 100));
  Engine::Reset();
  EXPECT_EQ(Input::screenSize(), Vec2(200, 100)) << "a reset keeps the real screen size";
}

TEST_F(RendererTest, EglAndSdlContextsDrawTheSamePicture) {
  LoadSceneDocument("RenderTest");
  Image viaDefault = Frame();
  for (auto kind : {Renderer::ContextKind::EglSurfaceless, Renderer::ContextKind::SdlOffscreen}) {
    ASSERT_TRUE(Renderer::CreateHeadless(kWidth, kHeight, kind)) << static_cast<int>(kind);
    EXPECT_EQ(Renderer::contextKind(), kind);
    Image shot = Renderer::ReadPixels();
    EXPECT_NE(shot.pixels, viaDefault.pixels) << "a new context starts without the old frame";
    // Render is called directly, without an engine frame, so the scene does not advance and stays
    // comparable with the first picture.
    Renderer::Render();
    shot = Renderer::ReadPixels();
    ASSERT_EQ(shot.pixels.size(), viaDefault.pixels.size());
    // Counts colour bytes that differ by more than 2 out of 255, which allows for rounding between
    // the two contexts.
    int differing = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i)
      differing += std::abs(shot.pixels[i] - viaDefault.pixels[i]) > 2;
    EXPECT_EQ(differing, 0) << static_cast<int>(kind);
  }
  Renderer::Shutdown();
  EXPECT_FALSE(Renderer::IsReady());
  RunFrames(1);  // no context: the render phase does nothing
  // Leaves a ready renderer for teardown and for tests that follow.
  ASSERT_TRUE(Renderer::CreateHeadless(kWidth, kHeight));
}

}  // namespace
