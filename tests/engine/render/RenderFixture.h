#pragma once
// Headless rendering for tests: a real GL context on Mesa's llvmpipe. No context is a failure,
// not a skip: the game relies on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace render_test {

class RenderTest : public testing_support::EngineTest {
 public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 270;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Renders the current state (one engine frame) and reads it back.
  engine::Image Frame();
  // Builds a scene document (assets/scenes/<name>.json) into the active scene.
  void LoadSceneDocument(const std::string& name);
  // A camera at pos looking at target, tagged MainCamera.
  engine::Object* MakeCamera(engine::Vec3 pos, engine::Vec3 target, float fov = 60);
  engine::Object* MakeSun(engine::Vec3 euler, float intensity = 1);
  engine::Object* MakeMesh(const char* name, engine::Mesh::Primitive p, engine::Vec3 pos,
                           engine::Color c);
};

// Pixel colour 0..1 (x right, y up from the bottom row).
engine::Vec3 Pixel(const engine::Image& im, int x, int y);
// Mean colour of a square of side 2r+1 around (x, y).
engine::Vec3 Mean(const engine::Image& im, int x, int y, int r = 2);
float Luma(engine::Vec3 c);
// Where a world point lands on the screen of the main camera (pixels).
engine::Vec2 ScreenOf(engine::Vec3 world);
bool Near(engine::Vec3 a, engine::Vec3 b, float tolerance);
std::string Str(engine::Vec3 c);

}  // namespace render_test
