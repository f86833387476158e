// The engine core's hot paths: a frame over many updating components, and many live routines
// resumed in one frame. Per-item figures are the "per_component" and "per_routine" counters.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Moves its object a little each frame, the commonest kind of Update.
class Mover : public Component {
 public:
  float speed = 1.5f;
  float travelled = 0;
  void Update() override {
    float step = speed * Time::deltaTime;
    travelled += step;
    if (travelled > 100) travelled = 0;
  }
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine::Reset();
  for (int i = 0; i < n; ++i) Object::Create("mover")->AddComponent<Mover>();
  Engine::Frame(kFrame);  // Start for all of them
  for (auto _ : state) Engine::Frame(kFrame);
  state.counters["per_component"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Owner : public Component {
 public:
  long long resumed = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  }
  Routine Sleeper() {
    for (;;) co_await WaitSeconds(1000);
  }
};

// Every routine waits one frame, so each frame resumes all of them.
void BM_FrameResumingRoutines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int owners = 100;
  Engine::Reset();
  std::vector<Owner*> list;
  for (int i = 0; i < owners; ++i) list.push_back(Object::Create("owner")->AddComponent<Owner>());
  for (int i = 0; i < n; ++i) {
    Owner* o = list[static_cast<size_t>(i % owners)];
    o->StartCoroutine(o->Loop());
  }
  Engine::Frame(kFrame);
  long long before = 0;
  for (Owner* o : list) before += o->resumed;
  for (auto _ : state) Engine::Frame(kFrame);
  long long after = 0;
  for (Owner* o : list) after += o->resumed;
  if (after - before != static_cast<long long>(n) * static_cast<long long>(state.iterations()))
    state.SkipWithError("not every routine was resumed every frame");
  state.counters["per_routine"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_FrameResumingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines that are waiting cost only the check of their wait.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine::Reset();
  Owner* o = Object::Create("owner")->AddComponent<Owner>();
  for (int i = 0; i < n; ++i) o->StartCoroutine(o->Sleeper());
  Engine::Frame(kFrame);
  for (auto _ : state) Engine::Frame(kFrame);
  state.counters["per_routine"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and destroying short-lived objects (shots, effects) every frame.
void BM_FrameCreatingAndDestroying(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine::Reset();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      Object* shot = Object::Create("shot");
      shot->AddComponent<Mover>();
      Object::Destroy(shot);
    }
    Engine::Frame(kFrame);
  }
  state.counters["per_object"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
BENCHMARK(BM_FrameCreatingAndDestroying)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
