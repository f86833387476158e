// Where a fight frame's cost grows: one frame of game logic (no picture) in the shipped campaign
// scene at its first cover, with 10, 30, 60 and 120 soldiers on the navmesh, each sent to a
// patrol point of its own around the wave's, running, taking cover and firing at the player
// (who cannot die here, and whose own shots are not fired). Counters: the enemies alive and the
// agents in the crowd.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/CampaignScene.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "game/campaign/EnemyWave.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/Player.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyPoint.h"

namespace {

constexpr int kLevel = 3;

bool Fighting() {
  static int state = 0;
  if (state) return state == 1;
  state = 2;
  bench::BootGame();
  if (!bench::LoadLevel(kLevel) || !bench::EnterFight()) return false;
  engine::InputInjector::PointerUp(engine::Input::screenSize() * engine::Vec2(0.7f, 0.6f));
  bench::RunFrames(2);
  state = 1;
  return true;
}

// Keeps the fight going whatever happens to the player.
void KeepAlive(game::GameManager& gm) {
  gm.currentPlayerHP = gm.playerHPMax = 1e9f;
  gm.timeCounter = 1e6f;
}

int Alive() {
  int n = 0;
  for (auto* e : engine::Object::FindObjectsOfType<game::EnemyBase>())
    if (e->currentState != game::EnemyBase::ENEMY_STATE::Die) ++n;
  return n;
}

// Tops the running wave up to `count` soldiers, each with a patrol point near the wave's own.
void Populate(int count) {
  game::GameManager& gm = *bench::Manager();
  game::GameLevelData& level = *gm.levelData;
  game::EnemyWave* wave = level.RunningWave();
  engine::Vec3 centre = gm.player->transform().position() + engine::Vec3(0, 0, 25);
  if (wave && !wave->enemyPatrolPoint.empty() && wave->enemyPatrolPoint.front())
    centre = wave->enemyPatrolPoint.front()->position();
  auto soldier = engine::LoadTemplate("prefabs/enemies/Soldier");
  engine::Transform* root = gm.enemyRoot ? gm.enemyRoot.get() : nullptr;
  for (int i = Alive(); i < count; ++i) {
    float ring = 2.0f + static_cast<float>(i / 12) * 1.6f;
    float a = static_cast<float>(i % 12) * 0.5236f;
    engine::Vec3 want = centre + engine::Vec3(std::cos(a) * ring, 0, std::sin(a) * ring);
    engine::Vec3 at = want;
    engine::NavMesh::SamplePosition(want, 6, at);
    engine::Object* p = engine::Object::Create("BenchPoint" + std::to_string(i));
    p->transform.SetPosition(at);
    p->AddComponent<game::EnemyPoint>();
    engine::Object* o = engine::Instantiate(soldier.get(), root);
    if (!o) return;
    o->transform.SetPosition(at + engine::Vec3(0, 0, 8));
    auto* e = o->GetComponent<game::EnemyBase>();
    e->currentType = game::EnemyBase::ENEMY_TYPE::Soldier;
    e->moveSpeed = 3.5f;
    if (e->enemyHealth) {
      e->enemyHealth->totalHealth = 1e9f;
      e->enemyHealth->InitHP();
    }
    level.enemyControlList.push_back(e);
    e->Activate(&gm, {&level, level.currentSegment, level.currentWave});
    e->TargetToPatrol(&p->transform);
    p->GetComponent<game::EnemyPoint>()->isTargeted = true;
  }
}

void BM_FightLogicFrame(benchmark::State& state) {
  if (!Fighting()) {
    state.SkipWithError("no fight");
    return;
  }
  game::GameManager& gm = *bench::Manager();
  const int count = static_cast<int>(state.range(0));
  KeepAlive(gm);
  Populate(count);
  bench::RunFrames(240);  // on their way, some at their points
  for (auto _ : state) {
    KeepAlive(gm);
    engine::Engine::Frame(bench::kFrame);
  }
  state.counters["enemies"] = Alive();
  state.counters["agents"] = engine::NavMesh::AgentsInCrowd();
}
BENCHMARK(BM_FightLogicFrame)
    ->ArgName("enemies")
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(120)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
