/*
 * Checks how the brain on the main camera picks a virtual camera and copies its position, rotation
 * and field of view to the real one. Tests change priorities, activity or follow settings on the
 * virtual cameras, run frames so that the brain can act on them, then read the result from the
 * real camera. Camera a starts live with the higher priority and b waits 50 units away, so the
 * position alone tells which one is in charge.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CameraRigTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Object* c = Object::Create("Main Camera");
    c->tag = "MainCamera";
    cam = c->AddComponent<Camera>();
    brain = c->AddComponent<CameraBrain>();
    // A cut finishes a switch within one frame; the blend test replaces this setting.
    brain->defaultBlend.style = CameraBrain::BlendStyle::Cut;
    a = MakeVcam("a", {0, 0, 0}, 10);
    b = MakeVcam("b", {50, 0, 0}, 5);
    a->lens.fieldOfView = 40;
    b->lens.fieldOfView = 25;
  }
  VirtualCamera* MakeVcam(const char* name, Vec3 pos, int priority) {
    Object* o = Object::Create(name);
    o->transform.SetPosition(pos);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  Camera* cam = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

TEST_F(CameraRigTest, PriorityChangeSwitchesTheLiveCamera) {
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_TRUE(brain->IsLive(a));
  EXPECT_FALSE(b->IsLive());
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_EQ(cam->transform().position(), Vec3(0, 0, 0));

  // 20 beats a's 10. Priority is a plain field that the brain picks up on the next frame, so no
  // call has to announce the change.
  b->priority = 20;
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(b->IsLive());
  EXPECT_FALSE(a->IsLive());
  EXPECT_FLOAT_EQ(cam->fieldOfView, 25);
  EXPECT_EQ(cam->transform().position(), Vec3(50, 0, 0));
}

TEST_F(CameraRigTest, DeactivatingTheLiveCameraFallsBackAndTiesGoToTheLatest) {
  RunFrames(1);
  a->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // Equal priority: the one activated last wins.
  a->priority = 5;
  // Both now have priority 5, and a was activated after b, so a wins.
  a->gameObject()->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  // Lets b win the tie without being switched off and on again.
  b->Prioritize();
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // Nothing active: the camera stays where it was.
  a->gameObject()->SetActive(false);
  // One camera is withdrawn through its object and the other through its own flag; either way it
  // no longer takes part.
  b->SetEnabled(false);
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(cam->transform().position(), Vec3(50, 0, 0));
}

TEST_F(CameraRigTest, EaseBlendMovesGraduallyAndKeepsBothLive) {
  // The blend lasts one second, which is 60 frames at the fixture's default rate.
  brain->defaultBlend = {CameraBrain::BlendStyle::EaseInOut, 1.0f};
  RunFrames(1);
  b->priority = 20;
  RunFrames(30);  // half way
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(a->IsLive());
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  float x = cam->transform().position().x;
  // The ease curve is symmetric, so half the time gives half the distance: 25 of the 50 units.
  EXPECT_NEAR(x, 25, 1.0f);
  EXPECT_GT(cam->fieldOfView, 25);
  EXPECT_LT(cam->fieldOfView, 40);
  // 30 + 31 = 61 frames, one more than the blend needs, so rounding in the time sum cannot leave
  // it unfinished.
  RunFrames(31);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FALSE(a->IsLive());
  EXPECT_NEAR(cam->transform().position().x, 50, 1e-4f);
}

TEST_F(CameraRigTest, FollowKeepsTheOffsetInTheTargetsSpaceAndLooksAtTheTarget) {
  Object* player = Object::Create("player");
  player->transform.SetPosition({10, 0, 0});
  player->transform.SetEulerAngles({0, 90, 0});  // facing +X
  a->follow = &player->transform;
  a->lookAt = &player->transform;
  a->followOffset = {0, 2, -5};
  // Without damping the camera reaches its place and aim in one frame, so exact values can be
  // checked.
  a->followDamping = 0;
  a->aimDamping = 0;
  RunFrames(1);
  // Behind the player is -X when it faces +X.
  Vec3 p = cam->transform().position();
  // The quarter turn carries the offset's -5 from z to x, so the camera stands at (10 - 5, 2, 0).
  EXPECT_NEAR(p.x, 5, 1e-3f);
  EXPECT_NEAR(p.y, 2, 1e-3f);
  EXPECT_NEAR(p.z, 0, 1e-3f);
  Vec3 f = cam->transform().forward();
  Vec3 want = glm::normalize(Vec3(10, 0, 0) - p);
  EXPECT_NEAR(glm::dot(f, want), 1, 1e-4f);
  // World-space binding ignores the target's turn.
  a->bindingMode = VirtualCamera::BindingMode::WorldSpace;
  RunFrames(1);
  // The offset is now added unturned, which puts the camera at z = 0 - 5.
  EXPECT_NEAR(cam->transform().position().z, -5, 1e-3f);
}

TEST_F(CameraRigTest, FollowDampingLagsBehindAMovingTarget) {
  Object* player = Object::Create("player");
  a->follow = &player->transform;
  a->bindingMode = VirtualCamera::BindingMode::WorldSpace;
  a->followOffset = {0, 0, -5};
  a->followDamping = 1;
  // This frame must run before the player moves: the snap gives the damping a settled starting
  // point.
  RunFrames(1);  // going live snaps into place
  EXPECT_NEAR(cam->transform().position().z, -5, 1e-4f);
  player->transform.SetPosition({10, 0, 0});
  RunFrames(1);
  float x1 = cam->transform().position().x;
  EXPECT_GT(x1, 0);
  // One frame covers less than 2 of the 10 units; after a further second the camera is within 0.2
  // of the target.
  EXPECT_LT(x1, 2);
  RunSeconds(1.0f);
  EXPECT_NEAR(cam->transform().position().x, 10, 0.2f);
}

}  // namespace
