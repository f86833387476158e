// The level's opening transition: it covers the level from its first frame, and its panels start
// to part only once the level has been drawn behind them, so that no part of its two seconds is
// spent over a picture that is not there yet.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/GameTypes.h"
#include "game/menu/OpenScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::OpenScene;

class OpenSceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    root = engine::Object::Create("OpenScene");
    root->AddComponent<engine::ui::Canvas>();
    open = root->AddComponent<OpenScene>();
    auto* mask = engine::Object::Create("Mask", &root->transform);
    open->maskImg = mask->AddComponent<engine::ui::UiImage>();
    open->maskImg->color = engine::Color(0, 0, 0, 1);
    open->bG1 = engine::Object::Create("PanelLowerRight", &root->transform);
    open->bG2 = engine::Object::Create("PanelUpperLeft", &root->transform);
    open->root = root;
    RunFrames(1);
  }
  engine::Object* root = nullptr;
  OpenScene* open = nullptr;
};

TEST_F(OpenSceneTest, PanelsWaitForTheLevelsFirstFramesThenPartAndAllIsGoneTwoSecondsLater) {
  engine::Vec3 start = open->bG1->transform.position();
  open->OpenSceneAnimation();
  // The frame the level is built in takes long: its time must not move the panels.
  engine::Time::maximumDeltaTime = 1;
  RunFrames(1, 0.8f);
  EXPECT_FALSE(open->moving());
  EXPECT_EQ(open->bG1->transform.position(), start);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FLOAT_EQ(open->maskImg->color.a, 1);
  RunFrames(OpenScene::kSettleFrames - 1, 0.8f);
  EXPECT_TRUE(open->moving());
  // From here the two seconds run at the normal rate: half-way the panels have parted halfway.
  RunSeconds(0.5f);
  float moved = glm::length(open->bG1->transform.position() - start);
  EXPECT_NEAR(moved / (glm::length(engine::Vec3(5, -5, 0)) * OpenScene::PixelsPerUnit()), 0.5f,
              0.05f);
  EXPECT_TRUE(root->activeSelf());
  RunSeconds(1.4f);
  EXPECT_TRUE(root->activeSelf());  // the mask is still fading
  RunSeconds(0.2f);
  EXPECT_FALSE(root->activeSelf());
}

// What the level controller does: it plays the transition from its Start, in the frame the
// level is built.
class StartsTheTransition : public engine::Component {
 public:
  OpenScene* open = nullptr;
  void Start() override { open->OpenSceneAnimation(); }
};

TEST_F(OpenSceneTest, CalledWhileTheLevelIsBuiltItMovesFromTheFrameAfterTheLevelWasDrawn) {
  engine::Vec3 start = open->bG1->transform.position();
  engine::Time::maximumDeltaTime = 1;
  engine::Object::Create("Level")->AddComponent<StartsTheTransition>()->open = open;
  RunFrames(1, 0.8f);  // built and drawn
  RunFrames(1, 0.8f);  // this frame's time is the build's
  EXPECT_FALSE(open->moving());
  EXPECT_EQ(open->bG1->transform.position(), start);
  RunFrames(1);
  EXPECT_TRUE(open->moving());
  float full = glm::length(engine::Vec3(5, -5, 0)) * OpenScene::PixelsPerUnit();
  EXPECT_LE(glm::length(open->bG1->transform.position() - start) / full, 0.02f);
  RunSeconds(2.1f);
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace
