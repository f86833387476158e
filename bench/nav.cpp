// Navigation: baking a 100 m x 100 m level with 200 crates, and one crowd step of 30 agents
// walking between random points of it.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/boot/Boot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"

using namespace engine;

namespace {

void Boot() {
  static bool done = false;
  if (!done) {
    Log::SetConsole(false);
    BootOptions o;
    o.assetsDir = IRONPOST_ASSETS_DIR;
    engine::Boot(o);
    done = true;
  }
  Engine::Reset();
}

// The ground and 200 crates and walls, 1 to 4 m, turned at random.
void Level(std::mt19937& rng) {
  Object* ground = Object::Create("Ground");
  ground->transform.SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<NavMeshGeometry>()->size = Vec3(100, 1, 100);
  std::uniform_real_distribution<float> pos(-48, 48), size(1, 4), yaw(0, 360);
  for (int i = 0; i < 200; ++i) {
    Object* o = Object::Create("Crate");
    o->transform.SetPosition(Vec3(pos(rng), 1, pos(rng)));
    o->transform.SetEulerAngles(Vec3(0, yaw(rng), 0));
    auto* g = o->AddComponent<NavMeshGeometry>();
    g->kind = NavMeshGeometry::Kind::Obstacle;
    g->size = Vec3(size(rng), 2, size(rng));
  }
}

void BM_BakeLevel(benchmark::State& state) {
  Boot();
  std::mt19937 rng(7);
  Level(rng);
  for (auto _ : state) {
    bool ok = NavMesh::Bake();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["tiles"] = NavMesh::TileCount();
  state.counters["polygons"] = NavMesh::PolygonCount();
  Engine::Reset();
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

Vec3 RandomPoint(std::mt19937& rng) {
  std::uniform_real_distribution<float> pos(-45, 45);
  Vec3 p;
  while (!NavMesh::SamplePosition(Vec3(pos(rng), 0, pos(rng)), 2, p)) {
  }
  return p;
}

// One crowd step (the frame hook's work: steering, avoidance, transforms written back). Agents
// that arrive get a new destination, so the crowd keeps walking.
void BM_CrowdStep(benchmark::State& state) {
  Boot();
  std::mt19937 rng(11);
  Level(rng);
  NavMesh::Bake();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    Object* o = Object::Create("Soldier");
    o->transform.SetPosition(RandomPoint(rng));
    auto* a = o->AddComponent<NavMeshAgent>();
    a->stoppingDistance = 0.5f;
    a->SetDestination(RandomPoint(rng));
    agents.push_back(a);
  }
  auto step = [&] {
    NavMesh::Step(1.0f / 60);
    for (auto* a : agents)
      if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance)
        a->SetDestination(RandomPoint(rng));
  };
  for (int i = 0; i < 120; ++i) step();  // paths found, everyone walking
  for (auto _ : state) step();
  state.counters["inCrowd"] = NavMesh::AgentsInCrowd();
  Engine::Reset();
}
BENCHMARK(BM_CrowdStep)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
