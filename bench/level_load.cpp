// Loading a campaign level: from the scene request to the end of the level's first frame, when
// its controller has started, the level template is built and its navmesh is baked. The first
// load of a run also synthesises the sounds and parses the shared templates ("cold_ms", level 1
// in a fresh process); later loads are a level played for the first time, then the next level
// or a replay of the same one among levels seen before, as the campaign plays them. Target: at most
// 50 ms. Counters: Recast bakes per load (a replay reuses the earlier bake's tiles) and the last
// bake's ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/CampaignScene.h"
#include "engine/nav/NavMesh.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double g_coldMs = -1;

// One load; the bakes it took are counted from the log.
bool TimedLoad(int level, double& ms, int& bakes) {
  engine::LogCapture log;
  auto t0 = Clock::now();
  bool ok = bench::LoadLevel(level) && engine::NavMesh::IsBaked();
  ms = Ms(t0);
  // Recast runs; a replay's bake takes the tiles of the earlier one.
  bakes = log.Count("NavMesh: baked") - log.Count("earlier bake");
  return ok;
}

void ColdLoad() {
  if (g_coldMs >= 0) return;
  bench::BootGame();
  int bakes = 0;
  TimedLoad(1, g_coldMs, bakes);
}

// A level the run has not played yet, as the campaign goes on to it: its template is parsed
// and its navmesh baked for the first time (once each, so one iteration).
void BM_FirstLoadOfLevel(benchmark::State& state) {
  ColdLoad();
  const int level = static_cast<int>(state.range(0));
  double ms = 0;
  int bakes = 0;
  for (auto _ : state)
    if (!TimedLoad(level, ms, bakes)) state.SkipWithError("the level did not load");
  state.counters["load_ms"] = ms;
  state.counters["bakes"] = bakes;
  state.counters["bake_ms"] = engine::NavMesh::LastBakeMilliseconds();
  state.counters["cold_ms"] = g_coldMs;
}
// Registered first: none of these levels has been loaded before it runs.
BENCHMARK(BM_FirstLoadOfLevel)
    ->ArgName("level")
    ->Arg(5)
    ->Arg(15)
    ->Arg(25)
    ->Arg(29)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_LevelLoad(benchmark::State& state) {
  ColdLoad();
  const int level = static_cast<int>(state.range(0));
  const bool replay = state.range(1) != 0;
  int other = level == 1 ? 2 : 1;
  double total = 0;
  int bakes = 0, loads = 0;
  for (auto _ : state) {
    // The next level after another one, or the same level again.
    if (!replay) {
      state.PauseTiming();
      double ms;
      int b;
      TimedLoad(other, ms, b);
      state.ResumeTiming();
    }
    double ms = 0;
    int b = 0;
    if (!TimedLoad(level, ms, b)) {
      state.SkipWithError("the level did not load");
      break;
    }
    total += ms;
    bakes += b;
    ++loads;
  }
  if (loads == 0) return;
  state.counters["load_ms"] = total / loads;
  state.counters["bakes"] = static_cast<double>(bakes) / loads;
  state.counters["bake_ms"] = engine::NavMesh::LastBakeMilliseconds();
  state.counters["cold_ms"] = g_coldMs;
}
BENCHMARK(BM_LevelLoad)
    ->ArgNames({"level", "replay"})
    ->ArgsProduct({{1, 10, 20, 30}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
