// Finding the running mode: the controller that wakes becomes the hub and stops being it when it
// goes; the campaign's level controller is one.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "game/campaign/GameManager.h"
#include "game/hub/ModeHub.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingHub.h"

namespace {

using game::hub::ModeHub;
using testing_support::RecordingHub;

class ModeHubTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    // The save system's instance is made here, before a test adds a level controller.
    game::SaveLoadSystem::CreateInstance();
  }
};

TEST_F(ModeHubTest, TheHubIsTheControllerThatWokeLastUntilItGoes) {
  EXPECT_EQ(ModeHub::Current(), nullptr);
  RecordingHub* first = RecordingHub::Make();
  // No frame is run between making a controller and asking for it, so it must become the hub as
  // soon as it is added.
  EXPECT_EQ(ModeHub::Current(), first);
  RecordingHub* second = RecordingHub::Make();
  EXPECT_EQ(ModeHub::Current(), second);
  // The one that is not current leaving changes nothing.
  engine::Object::Destroy(first->gameObject());
  // Destruction is given a frame to take effect; only after it can the check show whether the
  // leaving controller cleared the hub.
  RunFrames(1);
  EXPECT_EQ(ModeHub::Current(), second);
  engine::Object::Destroy(second->gameObject());
  RunFrames(1);
  EXPECT_EQ(ModeHub::Current(), nullptr);
}

TEST_F(ModeHubTest, AWorldTornDownLeavesNoHub) {
  RecordingHub::Make();
  // No frame is run after the reset, so the hub must be cleared by the teardown itself.
  engine::Engine::Reset();
  EXPECT_EQ(ModeHub::Current(), nullptr);
}

TEST_F(ModeHubTest, TheLevelControllerIsTheCampaignsHubAndASecondOneIsNot) {
  auto* gm = engine::Object::Create("GameManager")->AddComponent<game::GameManager>();
  EXPECT_EQ(ModeHub::Current(), gm);
  engine::Ref<engine::Object> other = engine::Object::Create("Other");
  other->AddComponent<game::GameManager>();
  RunFrames(1);
  // The duplicate removes its own object within a frame. Its short life must neither take over the
  // hub nor clear it on the way out, which is why the first controller is checked again.
  EXPECT_FALSE(other);
  EXPECT_EQ(ModeHub::Current(), gm);
  engine::Object::Destroy(gm->gameObject());
  RunFrames(1);
  EXPECT_EQ(ModeHub::Current(), nullptr);
}

}  // namespace
