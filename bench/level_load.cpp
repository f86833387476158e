// Loading a campaign level: from the scene request to the end of the level's first frame, when
// its controller has started, the level template is built and its navmesh is baked. The first
// load of a run also synthesises the sounds and parses the shared templates ("cold_ms", level 1
// in a fresh process); later loads are the next level or a replay of the same one, as the
// campaign plays them. Target: at most 50 ms. Counters: bakes per load and the last bake's ms.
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
  bakes = log.Count("NavMesh: baked");
  return ok;
}

void ColdLoad() {
  if (g_coldMs >= 0) return;
  bench::BootGame();
  int bakes = 0;
  TimedLoad(1, g_coldMs, bakes);
}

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
