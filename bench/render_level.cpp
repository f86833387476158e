// Drawing a campaign fight at 1280x720 on the headless GL context (llvmpipe): level 30 with the
// player standing and firing from the first cover, the boss and its escort in view, the HUD on
// top. BM_Draw times the picture alone (Render, then waiting for the rasteriser), as the raw
// GL floor times its cubes and quads; BM_Frame a whole frame (logic, interface and picture).
// llvmpipe takes its thread count from LP_NUM_THREADS when the context is made:
// bench/render_level.sh runs this at 1, 2 and all threads beside the raw floor.
// Counters: draw calls, meshes, triangles and UI quads of the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/CampaignScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace {

constexpr int kLevel = 30;

bool Ready() {
  static int state = 0;  // 0 not tried, 1 ready, 2 failed
  if (state) return state == 1;
  state = 2;
  bench::BootGame();
  if (!engine::Renderer::CreateHeadless(1280, 720)) return false;
  engine::Renderer::autoRender = false;
  if (!bench::LoadLevel(kLevel) || !bench::EnterFight()) return false;
  bench::RunFrames(90);  // enemies in their places
  engine::Renderer::autoRender = true;
  bench::RunFrames(30);  // every texture and mesh on the GPU
  // IRONPOST_BENCH_SHOT=file.png: the picture being timed, to look at.
  if (const char* shot = std::getenv("IRONPOST_BENCH_SHOT")) engine::Screenshot::Write(shot);
  state = 1;
  return true;
}

using Clock = std::chrono::steady_clock;

// The median frame, as the raw floor reports it.
double MedianMs(std::vector<double> ms) {
  if (ms.empty()) return 0;
  std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
  return ms[ms.size() / 2];
}

template <class F>
void Timed(benchmark::State& state, F frame) {
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = Clock::now();
    frame();
    engine::Renderer::Finish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["median_ms"] = MedianMs(std::move(ms));
}

void Counters(benchmark::State& state) {
  const engine::RenderStats& s = engine::Renderer::stats();
  state.counters["draws"] = s.drawCalls;
  state.counters["meshes"] = s.meshes;
  state.counters["tris"] = s.triangles;
  state.counters["uiQuads"] = s.uiQuads;
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.counters["lp_threads"] = threads ? std::atoi(threads) : -1;
}

void BM_Draw(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("no GL context or no fight");
    return;
  }
  Timed(state, [] { engine::Renderer::Render(); });
  Counters(state);
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Frame(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("no GL context or no fight");
    return;
  }
  Timed(state, [] { engine::Engine::Frame(bench::kFrame); });
  Counters(state);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
