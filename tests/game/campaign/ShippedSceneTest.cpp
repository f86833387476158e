// The shipped campaign scene with level 1: from the tap to the first cover and the first shots.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using GS = game::GameManager::GAME_STATE;
using CS = game::CameraBehaviour::CAMERA_STATE;

// Loads the real campaign scene and plays its opening through the same entry points as a player:
// the tap, the run, the supply panel and a held pointer. SetUp registers the game types and
// creates the save system first, because loading the scene builds components by type name and
// reads saved progress.
class ShippedSceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    engine::Resources::SetRoot(testing_support::AssetsDir());
    game::SaveLoadSystem::CreateInstance();
  }
  game::GameManager& gm() { return *game::GameManager::Instance; }
};

TEST_F(ShippedSceneTest, LevelOneRunsToItsFirstCoverAndFires) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  RunFrames(1);
  // The pointers are asserted one after the other, so a scene that did not load fully stops the
  // test before anything is dereferenced.
  ASSERT_TRUE(game::GameManager::Instance);
  ASSERT_TRUE(gm().levelData);
  EXPECT_EQ(gm().currentGameState, GS::READY);
  ASSERT_TRUE(gm().player);
  ASSERT_TRUE(gm().uiManager);
  EXPECT_EQ(gm().cameraBehavior->cameraState, CS::Ready);
  RunSeconds(2.1f);  // the opening transition

  gm().TapToPlay();
  EXPECT_EQ(gm().currentGameState, GS::PLAYER_MOVING);
  auto& path = gm().levelData->playerPathList[0].path;
  // The loop is bounded at 1200 frames, so a player who gets stuck fails the next assertion
  // instead of hanging the test.
  for (int i = 0; i < 20 * 60 && gm().currentGameState == GS::PLAYER_MOVING; ++i) RunFrames(1);
  ASSERT_EQ(gm().currentGameState, GS::SUPPLY);
  // The agent may stop anywhere within its stopping distance of the last node; 0.01 allows for
  // rounding.
  EXPECT_LE(engine::math::Distance(gm().player->transform().position(), path.back()->position()),
            gm().player->nav->stoppingDistance + 0.01f);
  EXPECT_FALSE(log.Contains("walking straight"));

  gm().uiManager->gameMenu->ShowSupply(false);
  EXPECT_EQ(gm().currentGameState, GS::COVER);
  EXPECT_EQ(gm().cameraBehavior->cameraState, CS::ThirdPerson);
  EXPECT_TRUE(gm().isTimeCount);
  RunFrames(2);
  EXPECT_EQ(gm().player->PostureName(), std::string("Cover"));

  // Hold to rise and fire, away from the HUD's buttons.
  engine::Vec2 at = engine::Input::screenSize() * engine::Vec2(0.7f, 0.6f);
  engine::InputInjector::PointerDown(at);
  RunFrames(1);
  EXPECT_EQ(gm().currentGameState, GS::SHOOTING);
  RunFrames(30);
  EXPECT_EQ(gm().player->PostureName(), std::string("Stand"));
  // The clock counts down from levelTime, so a smaller value shows that it has been running since
  // cover.
  EXPECT_LT(gm().timeCounter, gm().levelData->levelTime);
  engine::InputInjector::PointerUp(at);
  RunFrames(1);
  EXPECT_EQ(gm().currentGameState, GS::COVER);
}

}  // namespace
