// One frame of a campaign fight: the player holding fire with the rifle from behind cover, 20
// enemies' colliders down range, about 30 tracers in flight (ten shots a second, three seconds
// of flight) and the hit marks they leave. Target: at most 0.2 ms of game logic per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/boot/Boot.h"
#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Projectile.h"
#include "game/campaign/ShootController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/services/AudioManager.h"

using namespace engine;

namespace {

constexpr int kEnemies = 20;
constexpr float kRange = 360;  // tracer flight of 3 s at 120 units/s

struct Fight {
  game::ShootController* shooter = nullptr;
  std::vector<game::EnemyHealth*> enemies;
};

Fight& Build() {
  static Fight f;
  static bool built = false;
  if (built) return f;
  built = true;
  Log::SetConsole(false);
  BootOptions o;
  o.assetsDir = IRONPOST_ASSETS_DIR;
  Boot(o);
  Engine::Reset();
  // After the engine's statics exist, so this runs first at exit: objects left over would
  // otherwise be destroyed after the engine's own lists.
  std::atexit([] { Engine::Reset(); });
  Settings::UseMemory();
  Random::Seed(3);
  game::RegisterGameTypes();

  // The level controller's state and camera; its level start is not part of a fight frame.
  Object* holder = Object::Create("GameManager");
  holder->SetActive(false);
  auto* gm = holder->AddComponent<game::GameManager>();
  game::GameManager::Instance = gm;
  gm->currentGameState = game::GameManager::GAME_STATE::SHOOTING;
  Object* camObj = Object::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform.SetPosition({0.4f, 1.7f, -2});
  camObj->AddComponent<Camera>();
  gm->camScript = camObj->AddComponent<game::GameCamera>();

  Instantiate(LoadTemplate("prefabs/services/AudioManager").get());
  Object* player = Instantiate(LoadTemplate("prefabs/characters/Character0").get());
  f.shooter = player->GetComponent<game::ShootController>();
  f.shooter->Init(0);

  // Cover and scenery near the player.
  for (int i = 0; i < 10; ++i) {
    Object* c = Object::Create("Cover");
    c->transform.SetPosition({-8.0f + 1.8f * static_cast<float>(i), 0.5f, 3.0f + (i % 3) * 4.0f});
    c->AddComponent<BoxCollider>()->SetSize({1.2f, 1, 0.6f});
  }
  // Enemies down range: a body capsule and a head sphere each, tagged "Enemy".
  for (int i = 0; i < kEnemies; ++i) {
    Object* e = Object::Create("Soldier" + std::to_string(i));
    e->transform.SetPosition(
        {-6.0f + 0.6f * static_cast<float>(i), 0, kRange + 2.0f * static_cast<float>(i % 4)});
    auto* h = e->AddComponent<game::EnemyHealth>();
    h->totalHealth = 1e6f;  // nobody dies: the fight goes on for every iteration
    h->InitHP();
    f.enemies.push_back(h);
    Object* body = Object::Create("Body", &e->transform);
    body->tag = "Enemy";
    auto* cap = body->AddComponent<CapsuleCollider>();
    cap->SetCenter({0, 0.9f, 0});
    cap->SetHeight(1.8f);
    cap->SetRadius(0.35f);
    Object* head = Object::Create("Head", &e->transform);
    head->tag = "Enemy";
    head->transform.SetLocalPosition({0, 1.65f, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.15f);
  }
  // Aim at the crowd and hold the finger down.
  camObj->transform.LookAt(Vec3(0, 1.2f, kRange));
  InputInjector::PointerDown({960, 540});
  for (int i = 0; i < 400; ++i) Engine::Frame(1.0f / 60);  // reach the steady state
  return f;
}

float Damage(const Fight& f) {
  float d = 0;
  for (auto* e : f.enemies) d += e->totalHealth - e->health;
  return d;
}

void BM_FightFrame(benchmark::State& state) {
  Fight& f = Build();
  const float damageBefore = Damage(f);
  for (auto _ : state) Engine::Frame(1.0f / 60);
  state.counters["tracers"] =
      static_cast<double>(Object::FindObjectsOfType<game::Projectile>().size());
  double marks = 0;
  for (auto& o : Engine::ActiveScene()->objects()) marks += o->name == "BulletHole" ? 1 : 0;
  state.counters["marks"] = marks;
  const float perShot = f.shooter->currentWeapon->damage;
  state.counters["hitsPerFrame"] = static_cast<double>((Damage(f) - damageBefore) / perShot) /
                                   static_cast<double>(state.iterations());
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
