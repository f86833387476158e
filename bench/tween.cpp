// Per-frame cost of the tween update with 10,000 running tweens.
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;

void RunFrames(benchmark::State& state) {
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    ++Time::frameCount;  // tweens wait for the frame after their birth
    Tweens::Update(dt, dt);
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  // Seconds per tween, shown with an SI prefix ("50n" is 50 ns).
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Reset();
  Tweens::KillAll();
}

std::vector<Object*> MakeObjects() {
  std::vector<Object*> objs;
  objs.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) objs.push_back(Object::Create("t"));
  return objs;
}

void BM_MoveTweens(benchmark::State& state) {
  for (Object* o : MakeObjects())
    Tweens::Move(o->transform, Vec3(10, 5, 2), 1.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  RunFrames(state);
}
BENCHMARK(BM_MoveTweens);

void BM_RotateTweens(benchmark::State& state) {
  for (Object* o : MakeObjects())
    Tweens::LocalRotate(o->transform, Vec3(0, 90, 0), 0.5f).SetLoops(-1, LoopType::Incremental);
  RunFrames(state);
}
BENCHMARK(BM_RotateTweens);

// Generic values through a getter and setter, as UI colours and fills use them.
void BM_FloatTweens(benchmark::State& state) {
  static std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .SetLoops(-1, LoopType::Restart);
  }
  RunFrames(state);
}
BENCHMARK(BM_FloatTweens);

// 1,000 sequences of ten moves each.
void BM_SequenceTweens(benchmark::State& state) {
  auto objs = MakeObjects();
  for (int s = 0; s < kTweens / 10; ++s) {
    Sequence seq = Tweens::Sequence();
    for (int k = 0; k < 10; ++k)
      seq.Append(Tweens::MoveX(objs[static_cast<size_t>(s * 10 + k)]->transform, 5, 0.1f));
    seq.SetLoops(-1, LoopType::Yoyo);
  }
  RunFrames(state);
}
BENCHMARK(BM_SequenceTweens);

}  // namespace
