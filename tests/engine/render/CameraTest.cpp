/*
 * Checks the mappings between pixels, rays, world points and clip space, and the choice of the
 * main camera. Many tests go one way and back, for example from a pixel through a ray to a world
 * point and back to the pixel, so the two directions must agree. The expected numbers rest on the
 * 1600 by 900 screen set in SetUp, with pixel (0, 0) at the bottom left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Compares each axis on its own, so eps limits the error per component and not the distance
// between the points.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InputInjector::SetScreenSize({1600, 900});
    Object* o = Object::Create("cam");
    // Away from the origin and turned about two axes, so a mapping that left out the position or
    // the rotation would give wrong values.
    o->transform.SetPosition({1, 2, 3});
    o->transform.SetEulerAngles({20, 30, 0});
    cam = o->AddComponent<Camera>();
  }
  Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenCentreRayIsTheForwardAxis) {
  ASSERT_EQ(Camera::screenSize(), Vec2(1600, 900));
  Ray r = cam->ScreenPointToRay({800, 450});
  ExpectVec(r.direction, cam->transform().forward());
  // It starts on the near plane.
  ExpectVec(r.origin, cam->transform().position() + cam->transform().forward() * 0.3f);
}

TEST_F(CameraTest, CornerRaysMatchTheFieldOfView) {
  cam->fieldOfView = 50;
  // Half of the 50 degree vertical angle. The edge slopes are tan 25 = 0.466 vertically and 0.466
  // * 1.778 = 0.829 horizontally.
  float tanHalf = std::tan(25 * math::kDeg2Rad);
  float aspect = 1600.0f / 900.0f;
  struct Corner {
    Vec2 px;
    float sx, sy;
  };
  const Corner corners[] = {
      {{0, 0}, -1, -1}, {{1600, 0}, 1, -1}, {{1600, 900}, 1, 1}, {{0, 900}, -1, 1}};
  for (const auto& c : corners) {
    // Undoing the camera's rotation gives the direction in its own axes, with forward along +z.
    // Dividing by z then gives slopes that do not depend on the length of the ray.
    Vec3 local = glm::inverse(cam->transform().rotation()) * cam->ScreenPointToRay(c.px).direction;
    // Bottom-left origin: pixel y 0 looks down, x 0 looks left.
    EXPECT_NEAR(local.y / local.z, c.sy * tanHalf, 1e-4f);
    EXPECT_NEAR(local.x / local.z, c.sx * tanHalf * aspect, 1e-4f);
  }
  // The vertical angle between top and bottom edge rays is the field of view.
  Vec3 top = cam->ScreenPointToRay({800, 900}).direction;
  Vec3 bottom = cam->ScreenPointToRay({800, 0}).direction;
  EXPECT_NEAR(math::Angle(top, bottom), 50, 1e-2f);
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
  const Vec2 pixels[] = {{800, 450}, {0, 0}, {1600, 900}, {123, 777}, {1500, 20}};
  for (Vec2 px : pixels) {
    Ray r = cam->ScreenPointToRay(px);
    // 17 units along the ray from its start on the near plane. For the centre pixel that is a
    // depth of 17.3; towards the corners the ray slants and the depth is less than the distance
    // travelled.
    Vec3 world = r.GetPoint(17);
    Vec3 s = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(s.x, px.x, 1e-2f);
    EXPECT_NEAR(s.y, px.y, 1e-2f);
    // z is the depth along the view.
    EXPECT_NEAR(s.z, glm::dot(world - cam->transform().position(), cam->transform().forward()),
                1e-3f);
    ExpectVec(cam->ScreenToWorldPoint(s), world, 1e-3f);
  }
  // A point behind the camera has a negative depth.
  EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward()).z, 0);
}

TEST_F(CameraTest, MatricesProjectLikeTheScreenMapping) {
  Vec3 world = cam->ScreenPointToRay({400, 600}).GetPoint(30);
  Vec4 clip = cam->viewProjectionMatrix() * Vec4(world, 1);
  // Dividing by w gives coordinates from -1 to 1. Pixel x 400 is -0.5 there, as (-0.5 + 1) * 0.5 *
  // 1600 = 400.
  Vec3 ndc = Vec3(clip) / clip.w;
  EXPECT_NEAR((ndc.x + 1) * 0.5f * 1600, 400, 1e-1f);
  EXPECT_NEAR((ndc.y + 1) * 0.5f * 900, 600, 1e-1f);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
  // The near plane maps to -1 and the far plane to +1 (OpenGL depth).
  Vec3 f = cam->transform().forward(), p = cam->transform().position();
  // Gives the normalised depth of a point d units straight ahead of the camera.
  auto depth = [&](float d) {
    Vec4 c = cam->viewProjectionMatrix() * Vec4(p + f * d, 1);
    return c.z / c.w;
  };
  EXPECT_NEAR(depth(cam->nearClipPlane), -1, 1e-3f);
  EXPECT_NEAR(depth(cam->farClipPlane), 1, 1e-2f);
  // View space looks down -Z.
  Vec4 v = cam->worldToCameraMatrix() * Vec4(p + f * 5.0f, 1);
  EXPECT_NEAR(v.z, -5, 1e-4f);
}

TEST_F(CameraTest, ViewportRectLimitsTheScreenMapping) {
  cam->rect = {0.5f, 0, 0.5f, 1};  // right half
  // Half the width at full height: 800 by 900 pixels.
  EXPECT_NEAR(cam->aspect(), 800.0f / 900.0f, 1e-5f);
  // The view's centre is 800 + 400 = 1200 in screen pixels, but still 0.5 in viewport units, which
  // are measured within the rect.
  ExpectVec(cam->ScreenPointToRay({1200, 450}).direction, cam->transform().forward());
  ExpectVec(cam->ViewportPointToRay({0.5f, 0.5f}).direction, cam->transform().forward());
  Vec3 s = cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward());
  EXPECT_NEAR(s.x, 1200, 1e-2f);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  cam->orthographic = true;
  cam->orthographicSize = 4;
  Ray a = cam->ScreenPointToRay({0, 0});
  Ray b = cam->ScreenPointToRay({1600, 900});
  ExpectVec(a.direction, cam->transform().forward());
  ExpectVec(b.direction, cam->transform().forward());
  Vec3 up = cam->transform().up();
  // The size is half the view height, so the bottom and top edges are 2 * 4 = 8 units apart. The
  // rays differ in origin and not in direction.
  EXPECT_NEAR(glm::dot(b.origin - a.origin, up), 8, 1e-3f);
  Vec3 s = cam->WorldToScreenPoint(b.GetPoint(10));
  EXPECT_NEAR(s.x, 1600, 1e-2f);
}

// A tag wins over order, but just among cameras that are enabled on active objects. Without a
// usable tagged camera the first usable one is taken, and with none the result is null.
TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  Object* other = Object::Create("other");
  Camera* tagged = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);  // none tagged: the first
  other->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), cam);
  cam->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The tagged camera's object stayed active, so its own flag is enough to bring it back.
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
}

}  // namespace
