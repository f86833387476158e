/*
 * Prepares a headless renderer for picture tests and provides the helpers they share. SetUp reuses
 * a ready GL context or creates one, then resets the size and UI state that an earlier test may
 * have changed. The Make helpers and LoadSceneDocument fill the scene, Frame runs one engine frame
 * and reads the pixels back, and the free functions sample and compare colours as values from 0 to
 * 1.
 */
#include "tests/engine/render/RenderFixture.h"

#include <cmath>
#include <cstdio>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"

using namespace engine;

namespace render_test {

void RenderTest::SetUp() {
  EngineTest::SetUp();
  if (Window::IsOpen()) Window::Close();
  if (!Renderer::IsReady()) Renderer::CreateHeadless(kWidth, kHeight);
  ASSERT_TRUE(Renderer::IsReady())
      << "No GL context could be created (EGL surfaceless and SDL offscreen both failed); "
         "headless rendering needs Mesa's llvmpipe (libgl1-mesa-dri, libegl1-mesa-dev)";
  Renderer::Resize(kWidth, kHeight);
  Renderer::SetUiDrawList(nullptr);
  Renderer::autoRender = true;
}

void RenderTest::TearDown() {
  // Tests hand over the address of a local draw list, which is gone by now, so the renderer must
  // let go of it.
  Renderer::SetUiDrawList(nullptr);
  EngineTest::TearDown();
}

Image RenderTest::Frame() {
  RunFrames(1);
  return Renderer::ReadPixels();
}

void RenderTest::LoadSceneDocument(const std::string& name) {
  std::string file = Resources::FindFile("scenes/" + name, {".json"});
  std::string text;
  // A failed assertion returns from this helper alone; the calling test carries on after it.
  ASSERT_TRUE(!file.empty() && Resources::ReadText(file, text)) << name;
  std::string error;
  auto t = Template::Parse("scenes/" + name + ".json", text, error);
  ASSERT_TRUE(t) << error;
  std::vector<std::string> errors;
  auto objects = BuildDocument(*t, Engine::ActiveScene(), nullptr, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Objects are woken once the whole document has been built without errors.
  WakeObjects(objects);
}

Object* RenderTest::MakeCamera(Vec3 pos, Vec3 target, float fov) {
  Object* o = Object::Create("Main Camera");
  o->tag = "MainCamera";
  o->AddComponent<Camera>()->fieldOfView = fov;
  o->transform.SetPosition(pos);
  // The position must be set first, since the viewing direction runs from it to the target.
  o->transform.LookAt(target);
  return o;
}

Object* RenderTest::MakeSun(Vec3 euler, float intensity) {
  Object* o = Object::Create("Sun");
  o->AddComponent<Light>()->intensity = intensity;
  o->transform.SetEulerAngles(euler);
  return o;
}

Object* RenderTest::MakeMesh(const char* name, Mesh::Primitive p, Vec3 pos, Color c) {
  Object* o = Object::Create(name);
  auto* r = o->AddComponent<MeshRenderer>();
  r->primitive = p;
  r->color = c;
  o->transform.SetPosition(pos);
  return o;
}

Vec3 Pixel(const Image& im, int x, int y) {
  // Coordinates outside the picture read the nearest edge pixel, so a projected point slightly off
  // screen does not index out of bounds.
  x = std::clamp(x, 0, im.width - 1);
  y = std::clamp(y, 0, im.height - 1);
  const uint8_t* p = im.At(x, y);
  return Vec3(p[0], p[1], p[2]) / 255.0f;
}

// With r = 2 this averages 25 samples. Near an edge the clamped pixels count several times.
Vec3 Mean(const Image& im, int x, int y, int r) {
  Vec3 sum(0);
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      sum += Pixel(im, x + dx, y + dy);
      ++n;
    }
  return sum / static_cast<float>(n);
}

// The weights add up to 1, so white gives 1 and black gives 0.
float Luma(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Vec2 ScreenOf(Vec3 world) {
  Vec3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Channels are compared one by one, so a single channel beyond the tolerance is enough to fail.
bool Near(Vec3 a, Vec3 b, float tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Str(Vec3 c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", c.r, c.g, c.b);
  return buf;
}

}  // namespace render_test
