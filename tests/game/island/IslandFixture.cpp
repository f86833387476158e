/*
 * Brings up the real scene for each test and gives shortcuts into it. SetUp prepares types, assets
 * and saves, loads the scene and checks the four singletons that the header's accessors
 * dereference. The helpers then advance time by whole frames, or change enemies, boat and camera
 * directly.
 */
#include "tests/game/island/IslandFixture.h"

#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyHealth.h"
#include "game/save/SaveLoadSystem.h"

namespace island_test {

void IslandTest::SetUp() {
  EngineTest::SetUp();
  game::RegisterGameTypes();
  engine::Resources::SetRoot(testing_support::AssetsDir());
  game::SaveLoadSystem::CreateInstance();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("IslandMode"));
  // One frame lets the scene's objects start before the singletons are checked. A failed ASSERT
  // here makes the test body be skipped, so the accessors are not used on null.
  RunFrames(1);
  ASSERT_TRUE(game::IslandGameManager::Instance);
  ASSERT_TRUE(game::IslandUIManager::Instance);
  ASSERT_TRUE(game::BoatManager::Instance);
  ASSERT_TRUE(game::IslandCameraManager::Instance);
}

void IslandTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
}

game::IslandMachineGun& IslandTest::gun() {
  return *cams().boatGun->gameObject()->GetComponent<game::IslandMachineGun>();
}

game::PlayerIsland& IslandTest::walker() {
  return *gm().playerIsland->GetComponent<game::PlayerIsland>();
}

// The condition is tested before each frame and once after the last, so zero seconds still test it
// once. Time is counted as 60 frames a second.
bool IslandTest::RunUntil(const std::function<bool()>& pred, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    if (pred()) return true;
    RunFrames(1);
  }
  return pred();
}

// Keeps the list's order, which callers rely on; a null wave gives an empty result.
std::vector<game::IslandEnemyController*> IslandTest::Living(game::IslandWave* w) {
  std::vector<game::IslandEnemyController*> out;
  if (!w) return out;
  for (auto& e : w->enemyControlList)
    if (auto* c = dynamic_cast<game::IslandEnemyController*>(e.get());
        c && c->currentState != game::EnemyBase::ENEMY_STATE::Die)
      out.push_back(c);
  return out;
}

std::vector<game::IslandEnemyController*> IslandTest::AllEnemies() {
  std::vector<game::IslandEnemyController*> out;
  for (auto* e : engine::Object::FindObjectsOfType<game::IslandEnemyController>())
    if (e->currentState != game::EnemyBase::ENEMY_STATE::Die) out.push_back(e);
  return out;
}

void IslandTest::Kill(game::EnemyBase* e) {
  game::EnemyHealth* h = e->enemyHealth.get();
  // One more than the current health kills whatever extra health the enemy carries.
  h->TakeDamage(e->transform().position(), {0, 0, 1}, h->health + 1, nullptr, nullptr);
}

void IslandTest::Anchor() { boat().speed = boat().maxSpeed = 0; }

void IslandTest::AimAt(engine::Vec3 p) {
  engine::Transform& root = *cams().cameraRoot;
  engine::Vec3 eye = cams().mainCamera->transform().position();
  // The angles set below are local, so the world direction is first turned into the parent's
  // frame; without a parent the identity is used.
  engine::Quat parent = root.parent() ? root.parent()->rotation() : engine::Quat(1, 0, 0, 0);
  engine::Vec3 e =
      engine::math::EulerAngles(engine::math::LookRotation(glm::inverse(parent) * (p - eye)));
  root.SetLocalEulerAngles({e.x, e.y, 0});
  // The camera sits behind the pivot: turn once more from where it now stands.
  eye = cams().mainCamera->transform().position();
  e = engine::math::EulerAngles(engine::math::LookRotation(glm::inverse(parent) * (p - eye)));
  root.SetLocalEulerAngles({e.x, e.y, 0});
  if (cams().boatGun) cams().boatGun->SetLocalEulerAngles({0, e.y, 0});
}

}  // namespace island_test
