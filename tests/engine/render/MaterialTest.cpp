/*
 * Checks materials from three sides: the property names of a bare Material, loading from JSON
 * through Resources, and the way MeshRenderer and SceneRenderSettings use the loaded result. Tests
 * write small JSON documents into a scratch directory that serves as the content root, then load
 * them by a name without extension. Bad input is judged by a null result or a default value
 * together with the text found in the fixture's log. The content root is static state, so setup
 * redirects it and teardown points it back at the normal assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class MaterialTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = fs::temp_directory_path() /
           ("ironpost_mat_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterised test has a slash in its name, which turns dir_ into a nested path;
    // create_directories makes the missing levels along with materials.
    fs::create_directories(dir_ / "materials");
    Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    // The root is put back before the directory is deleted, so Resources is not left pointing at a
    // path that no longer exists.
    Resources::SetRoot(testing_support::AssetsDir());
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a following load. It does not create folders, so rel may only name a directory that
  // SetUp made.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  fs::path dir_;
};

// Writes through one name and reads through its alias or the public field, which shows that both
// names reach the same storage.
TEST_F(MaterialTest, MainColourAndTextureAnswerToTheirAliases) {
  Material m;
  m.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(m.color, Color(1, 0, 0, 1));
  m.SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(m.GetColor("_Color"), Color(0, 1, 0, 1));
  m.SetTextureOffset("_BaseMap", {0, 0.25f});
  EXPECT_EQ(m.mainTextureOffset, Vec2(0, 0.25f));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0, 0.25f));
  m.SetTextureScale("_MainTex", {4, 2});
  EXPECT_EQ(m.mainTextureScale, Vec2(4, 2));
  // Other names are kept apart from the main ones.
  m.SetTextureOffset("_DetailMap", {0.5f, 0});
  EXPECT_EQ(m.mainTextureOffset, Vec2(0, 0.25f));
  EXPECT_EQ(m.GetTextureOffset("_DetailMap"), Vec2(0.5f, 0));
  m.SetFloat("_Rotation", 42);
  EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 42);
  EXPECT_TRUE(m.HasProperty("_Rotation"));
  EXPECT_FALSE(m.HasProperty("_Nope"));
  // Reading an absent name is not an error: a float gives 0 and a colour gives white. HasProperty
  // is what tells an unset float from one that holds 0.
  EXPECT_FLOAT_EQ(m.GetFloat("_Nope"), 0);
  EXPECT_EQ(m.GetColor("_Nope"), Color::White());
  m.SetVector("_Wind", {1, 2, 3, 4});
  EXPECT_EQ(m.GetVector("_Wind"), Vec4(1, 2, 3, 4));
}

TEST_F(MaterialTest, SkyHasTheStandardPropertiesAndTransparencyFollowsAlpha) {
  auto sky = Material::CreateSky();
  EXPECT_EQ(sky->shader, Material::Shader::Sky);
  for (const char* p : {"_TopColor", "_HorizonColor", "_BottomColor", "_Rotation", "_Exponent"})
    EXPECT_TRUE(sky->HasProperty(p)) << p;
  Material m;
  EXPECT_FALSE(m.IsTransparent());
  m.color.a = 0.5f;
  EXPECT_TRUE(m.IsTransparent());
  // Alpha goes back to 1 first, so that the explicit flag alone decides the last check.
  m.color.a = 1;
  m.transparent = true;
  EXPECT_TRUE(m.IsTransparent());
}

TEST_F(MaterialTest, LoadsFromJsonWithTextureAndNamedValues) {
  Image px;
  px.Resize(2, 1);
  // One marked byte in the right-hand pixel shows, when found again at (1, 0), that the picture
  // kept its width and column order through the PNG.
  px.At(1, 0)[0] = 200;
  ASSERT_TRUE(WritePng((dir_ / "Stripe.png").string(), px));
  Write("materials/Sea.json", R"({"shader": "Unlit", "color": "#336699", "texture": "Stripe",
    "offset": [0, 0.5], "scale": [8, 8], "floats": {"_Speed": 2},
    "colors": {"_Foam": [1, 1, 1, 0.5]}, "vectors": {"_Dir": [1, 0]}})");
  auto m = Resources::Load<Material>("materials/Sea");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->shader, Material::Shader::Unlit);
  // The green byte of #336699 is 0x66 = 102, and 102 / 255 = 0.4.
  EXPECT_NEAR(m->color.g, 0x66 / 255.0f, 1e-6);
  ASSERT_TRUE(m->mainTexture);
  EXPECT_EQ(m->mainTexture->width, 2);
  EXPECT_EQ(m->mainTexture->At(1, 0)[0], 200);
  EXPECT_EQ(m->mainTextureOffset, Vec2(0, 0.5f));
  EXPECT_EQ(m->mainTextureScale, Vec2(8, 8));
  EXPECT_FLOAT_EQ(m->GetFloat("_Speed"), 2);
  EXPECT_FLOAT_EQ(m->GetColor("_Foam").a, 0.5f);
  // The document gives two numbers for _Dir; the missing z and w are filled with 0.
  EXPECT_EQ(m->GetVector("_Dir"), Vec4(1, 0, 0, 0));
  // Shared: a second load is the same object.
  EXPECT_EQ(Resources::Load<Material>("materials/Sea"), m);
  // Generated textures by name.
  Write("materials/Water.json", R"({"texture": "builtin/Waves"})");
  auto w = Resources::Load<Material>("materials/Water");
  ASSERT_TRUE(w && w->mainTexture);
  EXPECT_EQ(w->mainTexture->width, 64);
}

// One malformed document: text goes into the file, message must turn up in the log, and name
// labels the case in test output.
struct BadMaterial {
  const char* name;
  const char* text;
  const char* message;
  // gtest finds this overload by argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const BadMaterial& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from MaterialTest.
class MaterialErrors : public MaterialTest, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(MaterialErrors, BadDocumentsGiveANamedErrorAndNoMaterial) {
  Write("materials/Bad.json", GetParam().text);
  EXPECT_FALSE(Resources::Load<Material>("materials/Bad"));
  // The log has to name the document as well as the problem. On failure the last log line is
  // printed, and the empty() test keeps back() from being called on an empty list.
  EXPECT_TRUE(log.Contains("materials/Bad")) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_TRUE(log.Contains(GetParam().message)) << (log.Lines().empty() ? "" : log.Lines().back());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaterialErrors,
    ::testing::Values(BadMaterial{"Syntax", "{not json", "not a JSON object"},
                      BadMaterial{"Shader", R"({"shader": "Glass"})", "'shader'"},
                      BadMaterial{"Colour", R"({"color": "#12"})", "'color': expected a colour"},
                      BadMaterial{"Texture", R"({"texture": "NoSuchPicture"})", "not found"},
                      BadMaterial{"Offset", R"({"offset": [1]})", "'offset'"},
                      BadMaterial{"Float", R"({"floats": {"_A": "x"}})", "'floats._A'"},
                      BadMaterial{"Key", R"({"colour": "#FFFFFF"})", "'colour': unknown key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialTest, MissingMaterialFileIsAnError) {
  EXPECT_FALSE(Resources::Load<Material>("materials/Nowhere"));
  EXPECT_TRUE(log.Contains("Material 'materials/Nowhere' not found"));
}

TEST_F(MaterialTest, RendererSharesUntilItAsksForItsOwnCopy) {
  Write("materials/Body.json", R"({"color": "#FFFFFF"})");
  Object* a = Object::Create("A");
  Object* b = Object::Create("B");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  ra->materialAsset.SetPath("materials/Body");
  rb->materialAsset.SetPath("materials/Body");
  ASSERT_TRUE(ra->sharedMaterial());
  EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());

  // A hit tint on one enemy's own copy leaves the other white.
  Material* own = ra->material();
  own->color = Color::Red();
  EXPECT_EQ(ra->material(), own) << "the copy is made once";
  EXPECT_EQ(ra->sharedMaterial().get(), own);
  EXPECT_EQ(rb->sharedMaterial()->color, Color::White());
  EXPECT_EQ(Resources::Load<Material>("materials/Body")->color, Color::White());

  // Changing the shared one reaches every renderer still sharing it.
  rb->sharedMaterial()->SetFloat("_Rotation", 10);
  EXPECT_FLOAT_EQ(Resources::Load<Material>("materials/Body")->GetFloat("_Rotation"), 10);
  // The copy was made before the shared float was set, so it still reads the default 0.
  EXPECT_FLOAT_EQ(own->GetFloat("_Rotation"), 0);

  // Handing a material back makes it shared again.
  auto plain = std::make_shared<Material>();
  ra->SetSharedMaterial(plain);
  EXPECT_FALSE(ra->HasOwnMaterial());
  EXPECT_EQ(ra->sharedMaterial(), plain);
}

TEST_F(MaterialTest, RendererWithoutResourceDrawsItsColourAndABadPathFallsBackOnce) {
  Object* o = Object::Create("Box");
  auto* r = o->AddComponent<MeshRenderer>();
  r->color = Color(0.2f, 0.4f, 0.6f, 1);
  EXPECT_EQ(r->sharedMaterial()->color, r->color);
  EXPECT_EQ(r->sharedMaterial()->shader, Material::Shader::Lit);
  r->materialAsset.SetPath("materials/Missing");
  // The fallback has to work on repeated calls, while the failed load is logged once and not five
  // times.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r->sharedMaterial()->color, r->color);
  EXPECT_EQ(log.Count("materials/Missing"), 1);
}

TEST_F(MaterialTest, SceneSettingsComponentAppliesAndResetRestores) {
  Write("materials/Night.json", R"({"shader": "Sky", "colors": {"_TopColor": "#000010"}})");
  Object* o = Object::Create("Lighting");
  o->BeginConstruction();
  auto* s = o->AddComponent<SceneRenderSettings>();
  s->ambientMode = RenderSettings::AmbientMode::Trilight;
  s->ambientSkyColor = Color(0.1f, 0.2f, 0.3f, 1);
  s->fog = true;
  s->fogMode = RenderSettings::FogMode::ExponentialSquared;
  s->fogDensity = 0.05f;
  s->skybox.SetPath("materials/Night");
  o->EndConstruction();
  // No frame has run since EndConstruction, so the component must already have copied its fields
  // into the static RenderSettings.
  EXPECT_EQ(RenderSettings::ambientMode, RenderSettings::AmbientMode::Trilight);
  // In Trilight mode the sky colour set on the component is also what ambientLight reads.
  EXPECT_EQ(RenderSettings::ambientLight, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(RenderSettings::fog);
  EXPECT_EQ(RenderSettings::fogMode, RenderSettings::FogMode::ExponentialSquared);
  ASSERT_TRUE(RenderSettings::skybox);
  EXPECT_EQ(RenderSettings::skybox->shader, Material::Shader::Sky);
  RunFrames(1);
  // RenderSettings is static and would carry fog and skybox into whatever runs next, so Reset has
  // to restore the defaults.
  Engine::Reset();
  EXPECT_FALSE(RenderSettings::fog);
  EXPECT_FALSE(RenderSettings::skybox);
  EXPECT_EQ(RenderSettings::ambientMode, RenderSettings::AmbientMode::Flat);
}

TEST_F(MaterialTest, ContentNamesEnumsAndMeshesAsWordsAndRejectsUnknownOnes) {
  Write("Lamp.json", R"({"objects": [{"id": 1, "name": "Lamp", "components": [
      {"type": "Light", "fields": {"type": "Point", "range": 4, "intensity": 2}},
      {"type": "MeshRenderer", "fields": {"mesh": "Capsule", "color": "#FF0000"}}]}]})");
  Object* lamp = Instantiate(Prefab("Lamp"));
  ASSERT_NE(lamp, nullptr);
  auto* light = lamp->GetComponent<Light>();
  EXPECT_EQ(light->type, Light::Type::Point);
  EXPECT_FLOAT_EQ(light->range, 4);
  EXPECT_EQ(lamp->GetComponent<MeshRenderer>()->primitive, Mesh::Primitive::Capsule);

  Write("Odd.json", R"({"objects": [{"id": 1, "name": "Odd", "components": [
      {"type": "Light", "fields": {"type": "Spot"}},
      {"type": "MeshRenderer", "fields": {"mesh": "Teapot"}}]}]})");
  // An unknown word does not stop the object from being built: the problem is logged and the field
  // keeps its default, here Directional and Cube.
  Object* odd = Instantiate(Prefab("Odd"));
  ASSERT_NE(odd, nullptr);
  EXPECT_TRUE(log.Contains("unknown value 'Spot' (Directional, Point)"));
  EXPECT_TRUE(log.Contains("unknown mesh 'Teapot'"));
  EXPECT_EQ(odd->GetComponent<Light>()->type, Light::Type::Directional);
  EXPECT_EQ(odd->GetComponent<MeshRenderer>()->primitive, Mesh::Primitive::Cube);
}

}  // namespace
