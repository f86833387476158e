// Ray casts and overlaps against a field of 500 colliders, and the per-step cost of keeping
// colliders in sync. Target: a ray cast of the 10,000 below in at most 2 us.
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

#include "engine/boot/Boot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr int kColliders = 500;
constexpr int kRays = 10000;

struct Field {
  std::vector<Object*> objects;
  std::vector<Vec3> origins, directions;
};

// 500 boxes, spheres and capsules over 100 m x 100 m (one in ten on layer 8, one in 25 a
// trigger), and rays from
// head height towards random points of the field.
Field& Build() {
  static Field f;
  static bool built = false;
  if (built) return f;
  built = true;
  Log::SetConsole(false);
  Boot(BootOptions{});
  Engine::Reset();
  Random::Seed(7);
  for (int i = 0; i < kColliders; ++i) {
    Object* o = Object::Create("c");
    o->layer = i % 10 == 0 ? 8 : 0;
    o->transform.SetPosition(
        {Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 3.0f), Random::Range(-50.0f, 50.0f)});
    o->transform.SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
    Collider* c = nullptr;
    switch (i % 3) {
      case 0: {
        auto* b = o->AddComponent<BoxCollider>();
        b->SetSize(
            {Random::Range(0.5f, 4.0f), Random::Range(0.5f, 3.0f), Random::Range(0.5f, 4.0f)});
        c = b;
        break;
      }
      case 1: {
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(Random::Range(0.3f, 1.5f));
        c = s;
        break;
      }
      default:
        c = o->AddComponent<CapsuleCollider>();
        break;
    }
    // A few pickup and zone triggers among them.
    if (i % 25 == 0) c->SetIsTrigger(true);
    f.objects.push_back(o);
  }
  for (int i = 0; i < kRays; ++i) {
    Vec3 from(Random::Range(-50.0f, 50.0f), 1.7f, Random::Range(-50.0f, 50.0f));
    Vec3 to(Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 3.0f), Random::Range(-50.0f, 50.0f));
    f.origins.push_back(from);
    f.directions.push_back(glm::normalize(to - from));
  }
  Physics::SyncTransforms();
  return f;
}

void BM_Raycast10k(benchmark::State& state) {
  Field& f = Build();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    RaycastHit hit;
    for (int i = 0; i < kRays; ++i)
      hits += Physics::Raycast(f.origins[i], f.directions[i], hit, 100.0f) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kRays);
  state.counters["per_ray"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = static_cast<double>(hits) / kRays;
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

// Endless rays on a mask of one layer in ten.
void BM_Raycast10kMaskedEndless(benchmark::State& state) {
  Field& f = Build();
  for (auto _ : state) {
    int hits = 0;
    RaycastHit hit;
    for (int i = 0; i < kRays; ++i)
      hits += Physics::Raycast(f.origins[i], f.directions[i], hit, Physics::Infinity, 1 << 8);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["per_ray"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast10kMaskedEndless)->Unit(benchmark::kMillisecond);

// For comparison: the same rays through Bullet's own ray test and narrowphase.
void BM_BulletRayTest10k(benchmark::State& state) {
  Field& f = Build();
  btCollisionWorld* world = PhysicsWorld::Get().world();
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
      Vec3 a = f.origins[i], b = f.origins[i] + f.directions[i] * 100.0f;
      btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world->rayTest(from, to, cb);
      hits += cb.hasHit() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["per_ray"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletRayTest10k)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere6m(benchmark::State& state) {
  Field& f = Build();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    auto hits = Physics::OverlapSphere(f.origins[i % kRays], 6.0f, Physics::AllLayers);
    found += hits.size();
    ++i;
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["found_avg"] = static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_OverlapSphere6m);

// One physics step with nothing moved, and with 30 colliders moved (a fight's worth).
void BM_PhysicsStep(benchmark::State& state) {
  Field& f = Build();
  int moving = static_cast<int>(state.range(0));
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (int i = 0; i < moving; ++i) {
      Transform& tr = f.objects[static_cast<size_t>(i)]->transform;
      Vec3 p = tr.position();
      tr.SetPosition({p.x + 0.01f * std::sin(t), p.y, p.z});
    }
    PhysicsWorld::Get().Step();
  }
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
