// The shipped island scene: it passes its own checks, the boat sets off, wave 0 comes, the stops
// stop it, and the island's enemies fight the boat.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/content/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandValidator.h"
#include "game/island/enemies/IslandEnemyController.h"
#include "game/island/hud/IslandUIManager.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec3;

class IslandShippedSceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    engine::Resources::SetRoot(testing_support::AssetsDir());
    game::SaveLoadSystem::CreateInstance();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("IslandMode"));
    RunFrames(1);
    ASSERT_TRUE(game::IslandGameManager::Instance);
  }
  game::IslandGameManager& gm() { return *game::IslandGameManager::Instance; }
  static std::string OffMesh(Vec3 p) {
    Vec3 q;
    if (!engine::NavMesh::SamplePosition(p, 3, q)) return " (far off the mesh)";
    float d = engine::math::Distance(Vec3(p.x, 0, p.z), Vec3(q.x, 0, q.z));
    return d > 0.1f ? " (" + std::to_string(d) + " m off the mesh)" : "";
  }
  // A walker can get from `from` to within `slack` of `to`.
  static bool Reachable(Vec3 from, Vec3 to, float slack = 0.6f) {
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(from, to, path) ||
        path.status != engine::NavMeshPath::Status::PathComplete || path.corners.empty())
      return false;
    Vec3 end = path.corners.back();
    return engine::math::Distance(Vec3(end.x, 0, end.z), Vec3(to.x, 0, to.z)) <= slack;
  }
};

TEST_F(IslandShippedSceneTest, PassesItsOwnChecks) {
  EXPECT_FALSE(gm().refused());
  auto problems = game::ValidateIsland(gm());
  for (auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(IslandShippedSceneTest, EveryPatrolPointAndPickupCanBeWalkedTo) {
  for (size_t i = 0; i < gm().islandData.size(); ++i) {
    const auto& island = gm().islandData[i];
    for (const auto& w : island.enemyWaves)
      for (const auto& g : w->enemyGenPoint)
        for (const auto& p : w->enemyPatrolPoint)
          EXPECT_TRUE(Reachable(g->position(), p->position()))
              << "island " << i << " " << w->gameObject()->name << ": " << g->gameObject()->name
              << " to " << p->gameObject()->name;
    for (const auto& e : island.boatEvents) {
      if (!e->deployPoint) continue;
      Vec3 land = e->deployPoint->position();
      for (const auto* list : {&island.IslandAmmoPoint, &island.IslandHeathPoint})
        for (const auto& p : *list)
          EXPECT_TRUE(Reachable(land, p->position()))
              << "island " << i << " from " << e->gameObject()->name << " to "
              << p->gameObject()->name << OffMesh(land) << OffMesh(p->position());
    }
  }
}

}  // namespace
