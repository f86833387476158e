#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class NavTest : public testing_support::EngineTest {
 protected:
  // A walkable box whose top face is at y = top.
  Object* Ground(Vec3 centre, Vec2 extent, float top = 0) {
    Object* o = Object::Create("Ground");
    o->transform.SetPosition(Vec3(centre.x, top - 0.5f, centre.z));
    auto* g = o->AddComponent<NavMeshGeometry>();
    g->size = Vec3(extent.x, 1, extent.y);
    return o;
  }
  Object* Obstacle(Vec3 centre, Vec3 size, float yaw = 0) {
    Object* o = Object::Create("Crate");
    o->transform.SetPosition(centre);
    o->transform.SetEulerAngles(Vec3(0, yaw, 0));
    auto* g = o->AddComponent<NavMeshGeometry>();
    g->kind = NavMeshGeometry::Kind::Obstacle;
    g->size = size;
    return o;
  }
  NavMeshAgent* Agent(Vec3 at, float stopping = 0) {
    Object* o = Object::Create("Walker");
    o->transform.SetPosition(at);
    auto* a = o->AddComponent<NavMeshAgent>();
    a->stoppingDistance = stopping;
    return a;
  }
  // Runs until the agent has arrived (or the time is up); calls check each frame.
  template <class F>
  bool RunUntilArrived(NavMeshAgent* a, float seconds, F check) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      RunFrames(1);
      check();
      if (a->hasPath() && !a->pathPending() &&
          a->remainingDistance() <= a->stoppingDistance + 0.06f &&
          glm::length(a->velocity()) < 1e-3f)
        return true;
    }
    return false;
  }
  bool RunUntilArrived(NavMeshAgent* a, float seconds) {
    return RunUntilArrived(a, seconds, [] {});
  }
};

// Whether p lies inside a box of the given size at centre, turned by yaw, grown by margin.
bool InsideBox(Vec3 p, Vec3 centre, Vec3 size, float yaw, float margin) {
  Vec3 local = glm::inverse(math::Euler(0, yaw, 0)) * (p - centre);
  return std::abs(local.x) < size.x / 2 + margin && std::abs(local.z) < size.z / 2 + margin;
}

struct ObstacleCase {
  const char* name;
  Vec3 size;
  float yaw;
};
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class RouteAround : public NavTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(RouteAround, ReachesGoalWithoutCrossingTheObstacle) {
  const ObstacleCase& c = GetParam();
  Ground(Vec3(0), Vec2(24, 24));
  Obstacle(Vec3(0, 1, 0), c.size, c.yaw);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshAgent* a = Agent(Vec3(-7, 0, 0.2f), 0.5f);
  ASSERT_TRUE(a->isOnNavMesh());
  const Vec3 goal(7, 0, -0.2f);
  ASSERT_TRUE(a->SetDestination(goal));

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(-7, 0, 0.2f), goal, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);  // bends around the box
  EXPECT_GT(path.Length(), 14.5f);

  float closest = std::numeric_limits<float>::max();
  bool arrived = RunUntilArrived(a, 15, [&] {
    Vec3 p = a->transform().position();
    // The agent's centre keeps almost its radius from the box.
    EXPECT_FALSE(InsideBox(p, Vec3(0, 1, 0), c.size, c.yaw, 0.4f)) << "at " << p.x << "," << p.z;
    EXPECT_NEAR(p.y, 0, 1e-3f);  // on the ground exactly, not on the voxel grid
    closest = std::min(closest, glm::distance(p, goal));
  });
  ASSERT_TRUE(arrived);
  Vec3 end = a->transform().position();
  EXPECT_LE(glm::distance(end, goal), 0.5f + 0.06f);
  EXPECT_GE(glm::distance(end, goal), 0.3f);  // stopped at the stopping distance, not the goal
  RunSeconds(1);
  EXPECT_NEAR(glm::distance(a->transform().position(), end), 0, 1e-3f);  // and stays
}

INSTANTIATE_TEST_SUITE_P(Obstacles, RouteAround,
                         ::testing::Values(ObstacleCase{"Crate", Vec3(2, 2, 8), 0},
                                           ObstacleCase{"TurnedWall", Vec3(1, 2, 9), 30},
                                           ObstacleCase{"ThinWall", Vec3(0.1f, 3, 9), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, StoppingDistanceDecidesWhereTheAgentStops) {
  Ground(Vec3(0), Vec2(30, 10));
  for (float stop : {0.0f, 1.0f, 3.0f}) {
    NavMeshAgent* a = Agent(Vec3(-10, 0, 0), stop);
    ASSERT_TRUE(a->SetDestination(Vec3(10, 0, 0)));
    EXPECT_TRUE(a->pathPending() || a->hasPath());
    ASSERT_TRUE(RunUntilArrived(a, 10)) << stop;
    float d = glm::distance(a->transform().position(), Vec3(10, 0, 0));
    EXPECT_LE(d, stop == 0 ? 1e-3f : stop + 0.06f) << stop;
    EXPECT_GE(d, stop - 0.4f) << stop;
    Object::Destroy(a->gameObject());
    RunFrames(1);
  }
}

TEST_F(NavTest, MoveSlidesAlongTheMeshAndNeverLeavesIt) {
  Ground(Vec3(0), Vec2(10, 10));
  Obstacle(Vec3(0, 1, 3), Vec3(4, 2, 1));
  NavMeshAgent* a = Agent(Vec3(0, 0, 0));
  RunFrames(1);  // the step bakes the dirty mesh
  ASSERT_TRUE(a->isOnNavMesh());

  a->Move(Vec3(1, 0, 0));
  EXPECT_NEAR(a->transform().position().x, 1, 1e-3f);  // a plain step is exact and immediate

  // Push far past the edge: the agent stops at the mesh border (5 minus the eroded radius).
  for (int i = 0; i < 40; ++i) a->Move(Vec3(0.5f, 0, 0.02f));
  Vec3 p = a->transform().position();
  EXPECT_LE(p.x, 5 - 0.5f + 0.05f);
  EXPECT_GE(p.x, 5 - 0.9f);
  Vec3 on;
  EXPECT_TRUE(NavMesh::SamplePosition(p, 0.01f, on));

  // Into the obstacle: it slides but never enters it.
  a->Warp(Vec3(0, 0, 0));
  for (int i = 0; i < 40; ++i) {
    a->Move(Vec3(0.05f, 0, 0.3f));
    EXPECT_FALSE(InsideBox(a->transform().position(), Vec3(0, 1, 3), Vec3(4, 2, 1), 0, 0.4f));
  }
  RunFrames(5);
  EXPECT_FALSE(InsideBox(a->transform().position(), Vec3(0, 1, 3), Vec3(4, 2, 1), 0, 0.4f));
}

TEST_F(NavTest, DisabledAgentLeavesTheTransformAloneAndSnapsBackWhenEnabled) {
  Ground(Vec3(0), Vec2(20, 20));
  NavMeshAgent* a = Agent(Vec3(-5, 0, 0));
  RunFrames(1);
  a->SetDestination(Vec3(5, 0, 0));
  RunSeconds(0.5f);
  ASSERT_GT(a->transform().position().x, -5);
  EXPECT_EQ(NavMesh::AgentsInCrowd(), 1);

  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_EQ(NavMesh::AgentsInCrowd(), 0);
  a->transform().SetPosition(Vec3(2, 3, 1));  // e.g. put on a vehicle
  RunSeconds(1);
  EXPECT_EQ(a->transform().position(), Vec3(2, 3, 1));
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->SetDestination(Vec3(0, 0, 0)));  // ignored while disabled

  a->SetEnabled(true);
  Vec3 p = a->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);  // snapped down onto the mesh at once
  EXPECT_NEAR(p.z, 1, 1e-3f);
  RunSeconds(1);
  EXPECT_LT(glm::distance(a->transform().position(), p), 1e-3f);  // no stale destination

  // The same through the object's active flag.
  a->gameObject()->SetActive(false);
  a->transform().SetPosition(Vec3(-3, 2, -3));
  RunFrames(10);
  EXPECT_EQ(a->transform().position(), Vec3(-3, 2, -3));
  a->gameObject()->SetActive(true);
  EXPECT_NEAR(a->transform().position().y, 0, 1e-3f);
  EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavTest, MovingTheTransformByHandTeleportsAndKeepsTheDestination) {
  Ground(Vec3(0), Vec2(30, 10));
  NavMeshAgent* a = Agent(Vec3(-10, 0, 0), 0.3f);
  a->SetDestination(Vec3(10, 0, 0));
  RunSeconds(0.5f);
  a->transform().SetPosition(Vec3(6, 0, 2));
  RunFrames(1);
  EXPECT_GT(a->transform().position().x, 5.5f);
  ASSERT_TRUE(RunUntilArrived(a, 3));
  EXPECT_LE(glm::distance(a->transform().position(), Vec3(10, 0, 0)), 0.36f);
}

TEST_F(NavTest, TwoAgentsAvoidEachOther) {
  Ground(Vec3(0), Vec2(24, 8));
  NavMeshAgent* a = Agent(Vec3(-8, 0, 0), 0.2f);
  NavMeshAgent* b = Agent(Vec3(8, 0, 0.05f), 0.2f);
  RunFrames(1);
  a->SetDestination(Vec3(8, 0, 0));
  b->SetDestination(Vec3(-8, 0, 0));
  float closest = std::numeric_limits<float>::max();
  for (int i = 0; i < 60 * 12; ++i) {
    RunFrames(1);
    Vec3 pa = a->transform().position(), pb = b->transform().position();
    closest = std::min(closest, glm::distance(Vec2(pa.x, pa.z), Vec2(pb.x, pb.z)));
  }
  // Head-on along the same line, they pass side by side instead of through each other.
  EXPECT_GT(closest, 0.85f);  // radii sum to 1
  EXPECT_LT(glm::distance(a->transform().position(), Vec3(8, 0, 0)), 0.3f);
  EXPECT_LT(glm::distance(b->transform().position(), Vec3(-8, 0, 0)), 0.3f);
}

TEST_F(NavTest, AgentTurnsTowardsItsVelocityAtItsAngularSpeed) {
  Ground(Vec3(0), Vec2(30, 30));
  NavMeshAgent* a = Agent(Vec3(0, 0, 0));
  a->angularSpeed = 90;
  a->transform().SetEulerAngles(Vec3(0, 0, 0));  // facing +Z
  RunFrames(1);
  a->SetDestination(Vec3(10, 0, 0));  // to +X: a 90 degree turn
  RunSeconds(0.5f);
  float yaw = a->transform().eulerAngles().y;
  EXPECT_GT(yaw, 30);
  EXPECT_LT(yaw, 50);  // at most 90 deg/s
  RunSeconds(1.5f);
  EXPECT_NEAR(a->transform().eulerAngles().y, 90, 2);
}

TEST_F(NavTest, StoppedAgentHaltsAndResumes) {
  Ground(Vec3(0), Vec2(30, 10));
  NavMeshAgent* a = Agent(Vec3(-10, 0, 0), 0.2f);
  a->acceleration = 100;
  a->SetDestination(Vec3(10, 0, 0));
  RunSeconds(1);
  a->isStopped = true;
  RunSeconds(0.3f);
  Vec3 held = a->transform().position();
  RunSeconds(1);
  EXPECT_LT(glm::distance(a->transform().position(), held), 0.01f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  EXPECT_TRUE(RunUntilArrived(a, 10));
}

TEST_F(NavTest, AgentsWaitForTheMeshAndJoinWhenItIsBaked) {
  NavMeshAgent* a = Agent(Vec3(-4, 0, 0), 0.3f);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination(Vec3(4, 0, 0)));  // kept until there is a mesh
  EXPECT_TRUE(a->pathPending());
  RunSeconds(0.5f);
  EXPECT_EQ(a->transform().position(), Vec3(-4, 0, 0));

  Ground(Vec3(0), Vec2(12, 12));  // e.g. a level template instantiated after load
  RunFrames(1);
  EXPECT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(RunUntilArrived(a, 5));
  EXPECT_LE(glm::distance(a->transform().position(), Vec3(4, 0, 0)), 0.36f);
}

TEST_F(NavTest, NoWalkableGeometryLogsAndNothingBreaks) {
  Obstacle(Vec3(0, 1, 0), Vec3(1, 2, 1));
  NavMeshAgent* a = Agent(Vec3(1, 0, 1));
  EXPECT_FALSE(NavMesh::Bake());
  EXPECT_TRUE(log.Contains("nothing to bake"));
  EXPECT_FALSE(NavMesh::IsBaked());
  a->Move(Vec3(1, 0, 0));
  EXPECT_FALSE(a->Warp(Vec3(0, 0, 0)));
  RunFrames(3);
  EXPECT_EQ(a->transform().position(), Vec3(1, 0, 1));
  Vec3 out;
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0), 10, out));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath(Vec3(0), Vec3(1, 0, 0), path));
  EXPECT_EQ(path.status, NavMeshPath::Status::PathInvalid);
}

TEST_F(NavTest, SamplePositionFindsTheNearestMeshPoint) {
  Ground(Vec3(0), Vec2(10, 10), 1.5f);
  Obstacle(Vec3(0, 2.5f, 0), Vec3(2, 2, 2));
  Vec3 out;
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(3, 2.3f, 3), 1, out));
  EXPECT_NEAR(out.x, 3, 1e-3f);
  EXPECT_NEAR(out.y, 1.5f, 1e-3f);
  EXPECT_NEAR(out.z, 3, 1e-3f);
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(3, 6, 3), 1, out));  // too far above
  // Inside the obstacle: pushed out past its edge plus the agent radius.
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0.8f, 1.5f, 0), 2, out));
  EXPECT_GE(out.x, 1 + 0.45f);
}

TEST_F(NavTest, UnreachableDestinationGivesAPartialPath) {
  Ground(Vec3(-6, 0, 0), Vec2(8, 8));
  Ground(Vec3(6, 0, 0), Vec2(8, 8));  // an island 4 m away
  NavMeshAgent* a = Agent(Vec3(-6, 0, 0), 0.2f);
  RunFrames(1);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vec3(-6, 0, 0), Vec3(6, 0, 0), path));
  EXPECT_EQ(path.status, NavMeshPath::Status::PathPartial);
  a->SetDestination(Vec3(4, 0, 0));
  ASSERT_TRUE(RunUntilArrived(a, 10));  // at the end of what can be walked
  EXPECT_TRUE(a->isPathPartial());
  // The near edge (x = -2) less the eroded radius and the stopping distance.
  EXPECT_GT(a->transform().position().x, -3.3f);
  EXPECT_LT(a->transform().position().x, -2.5f);
}

TEST_F(NavTest, ResetDropsMeshAndCrowd) {
  Ground(Vec3(0), Vec2(10, 10));
  Agent(Vec3(0));
  NavMesh::settings().cellSize = 0.5f;
  ASSERT_TRUE(NavMesh::Bake());
  EXPECT_GT(NavMesh::PolygonCount(), 0);
  EXPECT_EQ(NavMesh::AgentsInCrowd(), 1);
  Engine::Reset();
  EXPECT_EQ(NavMesh::PolygonCount(), 0);
  EXPECT_EQ(NavMesh::AgentsInCrowd(), 0);
  EXPECT_FLOAT_EQ(NavMesh::settings().cellSize, 0.3f);
  RunFrames(2);  // nothing left to step
}

TEST_F(NavTest, RampsAndPlatformsGiveExactHeights) {
  Ground(Vec3(0), Vec2(20, 20));
  // A plane ramp rising 2 m over 8 m along +X, starting at x = 2.
  Object* ramp = Object::Create("Ramp");
  ramp->transform.SetPosition(Vec3(6, 1, 0));
  ramp->transform.SetEulerAngles(Vec3(0, 0, std::atan2(2.0f, 8.0f) * math::kRad2Deg));
  auto* g = ramp->AddComponent<NavMeshGeometry>();
  g->shape = NavMeshGeometry::Shape::Plane;
  g->size = Vec3(std::sqrt(68.0f), 0, 4);
  Vec3 out;
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(6, 1.2f, 0), 0.5f, out));
  EXPECT_NEAR(out.y, 1.0f, 0.02f);
}

// A bake of geometry seen before takes the earlier bake's tiles; any change to the geometry or
// the settings bakes anew. Odd sizes keep other tests' bakes out of the cache's way.
TEST_F(NavTest, ABakeReusesTilesOnlyForTheSameGeometryAndSettings) {
  const char* reused = "tiles of an earlier bake";
  Ground(Vec3(0), Vec2(13.7f, 9.3f));
  Object* wall = Obstacle(Vec3(0.3f, 1, 0), Vec3(1.1f, 2, 5.9f));
  auto bake = [&](NavMeshPath& path) {
    log.Clear();
    EXPECT_TRUE(NavMesh::Bake());
    EXPECT_TRUE(NavMesh::CalculatePath(Vec3(-5, 0, 0.2f), Vec3(5, 0, 0.2f), path));
    return log.Contains(reused);
  };
  NavMeshPath first;
  EXPECT_FALSE(bake(first));
  ASSERT_GT(first.corners.size(), 2u);  // round the wall

  struct Step {
    const char* name;
    Vec3 wallAt;
    float radius;
    bool reuse;
  };
  const Step steps[] = {
      {"same again", Vec3(0.3f, 1, 0), 0.5f, true},
      {"wall moved", Vec3(0.3f, 1, 2.5f), 0.5f, false},
      {"wall back", Vec3(0.3f, 1, 0), 0.5f, true},
      {"wider agents", Vec3(0.3f, 1, 0), 0.8f, false},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    wall->transform.SetPosition(st.wallAt);
    NavMesh::settings().agentRadius = st.radius;
    NavMeshPath path;
    EXPECT_EQ(bake(path), st.reuse);
    // Reused tiles answer exactly as the bake they came from.
    if (st.reuse && st.radius == 0.5f) {
      ASSERT_EQ(path.corners.size(), first.corners.size());
      for (size_t i = 0; i < path.corners.size(); ++i) EXPECT_EQ(path.corners[i], first.corners[i]);
    } else {
      EXPECT_NE(path.corners, first.corners);
    }
  }
}

class NavSceneTest : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    dir = fs::temp_directory_path() / ("ironpost-nav-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    NavTest::TearDown();
    Resources::SetRoot(testing_support::AssetsDir());
    InstallSceneLoader();
    fs::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel) << text;
    Resources::ClearCache();
  }
  fs::path dir;
};

TEST_F(NavSceneTest, SceneLoadBakesFromTheSceneContent) {
  Write("scenes/build.json", R"(["Level", "Menu"])");
  Write("scenes/Level.json", R"({"objects": [
    {"id": 1, "name": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "NavMeshGeometry", "fields": {"size": [20, 1, 20]}}]},
    {"id": 2, "name": "Wall", "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0]},
     "components": [{"type": "NavMeshGeometry", "fields": {"kind": 1, "size": [8, 2, 1]}}]},
    {"id": 3, "name": "Soldier", "transform": {"position": [-5, 0, 0]},
     "components": [{"type": "NavMeshAgent", "fields": {"speed": 5, "stoppingDistance": 0.4,
                                                        "angularSpeed": 360}}]},
    {"id": 4, "name": "Settings", "components": [{"type": "NavMeshSurface",
                                                  "fields": {"agentRadius": 0.6}}]}]})");
  Write("scenes/Menu.json", R"({"objects": [{"id": 1, "name": "Title"}]})");
  ASSERT_TRUE(InstallSceneLoader());
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  EXPECT_GT(NavMesh::PolygonCount(), 0);  // baked by the load itself
  auto* agent = Object::Find("Soldier")->GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FLOAT_EQ(agent->speed, 5);
  // The wall (turned to run along Z) blocks the straight line, the surface's radius applies.
  Vec3 out;
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0, 0, 0), 3, out));
  EXPECT_GE(std::abs(out.x), 0.5f + 0.55f);
  agent->SetDestination(Vec3(5, 0, 0));
  ASSERT_TRUE(RunUntilArrived(agent, 10, [&] {
    EXPECT_FALSE(InsideBox(agent->transform().position(), Vec3(0, 1, 0), Vec3(1, 2, 8), 0, 0.4f));
  }));

  log.Clear();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  EXPECT_EQ(NavMesh::PolygonCount(), 0);
  EXPECT_FALSE(log.Contains("nothing to bake"));  // a scene without navigation is no error
}

}  // namespace
