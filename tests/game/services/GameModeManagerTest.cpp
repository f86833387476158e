/*
 * Checks that the game mode manager acts as a single instance which outlives scenes: the first
 * component added claims Instance, a second one removes its own object, and an engine reset clears
 * the reference. Each test builds its managers by hand on the fixture's engine, after the game's
 * types are registered, and steps a frame where a scene change or a removal has to take effect.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/GameTypes.h"
#include "game/services/GameModeManager.h"
#include "tests/support/EngineFixture.h"

using game::GameModeManager;

namespace {

class GameModeManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
};

TEST_F(GameModeManagerTest, FirstManagerIsTheInstanceAndSurvivesSceneChanges) {
  // Starts from a value other than 60, so the check below proves that adding the manager set the
  // rate.
  engine::Time::targetFrameRate = 30;
  auto* m = engine::Object::Create("GameModeManager")->AddComponent<GameModeManager>();
  EXPECT_EQ(GameModeManager::Instance.get(), m);
  EXPECT_EQ(m->currentGameMode, GameModeManager::GameMode::levels);
  EXPECT_EQ(engine::Time::targetFrameRate, 60);
  EXPECT_EQ(m->gameObject()->scene(), engine::Engine::PersistentScene());
  m->currentGameMode = GameModeManager::GameMode::island;
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainMenu"));
  RunFrames(1);
  ASSERT_TRUE(GameModeManager::Instance);
  EXPECT_EQ(GameModeManager::Instance->currentGameMode, GameModeManager::GameMode::island);
}

TEST_F(GameModeManagerTest, ALaterManagerRemovesItsOwnObject) {
  auto* first = engine::Object::Create("First")->AddComponent<GameModeManager>();
  // Held by Ref because the object is gone after the frame below; a raw pointer could not be
  // tested then.
  engine::Ref<engine::Object> second = engine::Object::Create("Second");
  second->AddComponent<GameModeManager>();
  EXPECT_EQ(GameModeManager::Instance.get(), first);
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(GameModeManager::Instance.get(), first);
}

TEST_F(GameModeManagerTest, ModesKeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::levels), 0);
  EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::hunter), 1);
  EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::island), 2);
}

TEST_F(GameModeManagerTest, InstanceIsGoneAfterReset) {
  engine::Object::Create("GameModeManager")->AddComponent<GameModeManager>();
  engine::Engine::Reset();
  EXPECT_FALSE(GameModeManager::Instance);
}

}  // namespace
