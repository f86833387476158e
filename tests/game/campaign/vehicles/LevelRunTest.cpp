// The shipped car and train levels played through in the shipped "LevelMode" scene: the level
// controller starts the level from the saved progress, the tap sets it going, and a scripted
// gunner holds the finger down (injected pointer input) while turning the camera onto one
// visible enemy after another, until the level is won.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/campaign/CameraBehaviour.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/JeepCar.h"
#include "game/campaign/Player.h"
#include "game/campaign/enemies/CarHealth.h"
#include "game/campaign/enemies/CarWithGun.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"

namespace vehicles_test {
namespace {

using GState = game::GameManager::GAME_STATE;
using CamState = game::CameraBehaviour::CAMERA_STATE;
using EState = game::EnemyBase::ENEMY_STATE;

class LevelRunTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    game::SaveLoadSystem::CreateInstance();
  }
  void TearDown() override {
    engine::InputInjector::Clear();
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
  }

  // The scene plays the level the saved progress names.
  void StartLevel(int number) {
    engine::Settings::SetInt("CurrentLevel", number);
    engine::Settings::SetInt("LastLevel", number);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
    RunFrames(2);
    gm = game::GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->levelData);
    ASSERT_EQ(gm->LoadedLevel(), number);
    jeep = gm->levelData->playerCar->gameObject()->GetComponent<game::JeepCar>();
    ASSERT_NE(jeep, nullptr);
    cam = gm->camScript.get();
    ASSERT_NE(cam, nullptr);
  }

  // A point of a living enemy that the camera sees directly, or false.
  bool VisibleTarget(engine::Vec3& out) {
    const engine::Vec3 eye = cam->transform().position();
    for (auto& e : gm->levelData->enemyControlList) {
      if (!e || e->currentState == EState::Die) continue;
      std::vector<engine::Collider*> parts;
      if (auto* foot = dynamic_cast<game::EnemyController*>(e.get()))
        for (auto& c : foot->hitColliders)
          if (c && c->isActiveAndEnabled()) parts.push_back(c.get());
      if (auto* h = e->gameObject()->GetComponentInChildren<game::CarHealth>())
        if (auto* c = h->GetComponent<engine::Collider>(); c && c->isActiveAndEnabled())
          parts.push_back(c);
      for (engine::Collider* c : parts) {
        engine::Vec3 p = c->bounds().center;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(eye, p - eye, hit, 500, jeep->shotMask) && hit.collider == c) {
          out = p;
          return true;
        }
      }
    }
    return false;
  }

  // Turns the level camera onto p: the heading the jeep's shots follow.
  void AimAt(const engine::Vec3& p) {
    engine::Vec3 d = glm::normalize(p - cam->transform().position());
    float yaw = std::atan2(d.x, d.z) * engine::math::kRad2Deg;
    cam->angleH = engine::math::DeltaAngle(0, yaw - cam->currentCamRotate);
    cam->angleV = std::asin(std::clamp(d.y, -1.0f, 1.0f)) * engine::math::kRad2Deg;
  }

  // Plays until the level ends or maxSeconds pass; returns the final state.
  GState Play(float maxSeconds) {
    gm->TapToPlay();
    const int frames = static_cast<int>(maxSeconds * 60);
    int played = 0;
    for (int f = 0; f < frames; ++f) {
      GState s = gm->currentGameState;
      if (s == GState::WIN || s == GState::DEAD) break;
      played = f;
      // The finger stays down; after a release the next press raises the gun again.
      if (!engine::Input::GetMouseButton(0)) engine::InputInjector::PointerDown({960, 540});
      engine::Vec3 target;
      if (VisibleTarget(target)) AimAt(target);
      if (game::CameraBehaviour::instance &&
          game::CameraBehaviour::instance->cameraState == CamState::TrainMove)
        sawTrainMove = true;
      RunFrames(1);
    }
    engine::InputInjector::PointerUp({960, 540});
    RunFrames(1);
    RecordProperty("seconds", std::to_string(played / 60.0f));
    return gm->currentGameState;
  }

  game::GameManager* gm = nullptr;
  game::JeepCar* jeep = nullptr;
  game::GameCamera* cam = nullptr;
  bool sawTrainMove = false;
};

TEST_F(LevelRunTest, TheCarLevelIsWonFromTheJeep) {
  StartLevel(5);
  ASSERT_EQ(gm->levelData->currentLevelType, game::GameLevelData::LevelType::PLAYER_CAR);
  EXPECT_EQ(game::CameraBehaviour::instance->cameraState, CamState::Jeep);
  bool sawCar = false;
  for (auto& w : gm->levelData->levelSegmentList[0].enemyWaves)
    for (auto& m : w->enemyModelList)
      if (m.enemyType == game::EnemyBase::ENEMY_TYPE::CarWithGun) sawCar = true;
  EXPECT_TRUE(sawCar);
  EXPECT_EQ(Play(100), GState::WIN);
  EXPECT_TRUE(gm->levelData->enemyControlList.empty());
  EXPECT_GT(gm->currentPlayerHP, 0);
}

TEST_F(LevelRunTest, TheTrainLevelRollsOnBetweenItsSegmentsAndIsWon) {
  StartLevel(7);
  game::GameLevelData& level = *gm->levelData;
  ASSERT_EQ(level.currentLevelType, game::GameLevelData::LevelType::PLAYER_TRAIN);
  ASSERT_GE(level.levelSegmentList.size(), 2u);
  EXPECT_EQ(game::CameraBehaviour::instance->cameraState, CamState::Train);
  const float lastStop = level.playerPathList.back().path[0]->position().x;
  EXPECT_EQ(Play(150), GState::WIN);
  EXPECT_TRUE(sawTrainMove);
  // The wagon (with the character on it) ends where the last path starts.
  EXPECT_NEAR(level.playerCar->position().x, lastStop, 1e-3);
  EXPECT_NEAR(gm->player->transform().position().x, lastStop, 0.5);
  EXPECT_EQ(level.currentSegment, static_cast<int>(level.levelSegmentList.size()));
}

}  // namespace
}  // namespace vehicles_test
