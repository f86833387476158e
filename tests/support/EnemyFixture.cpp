/*
 * Sets up playable enemy scenes from a short description. The description is expanded into the
 * fuller level form, written as the template of level 1, and built when the first frame runs with
 * a game manager and a player in the world. The lookups read that running level, so they belong
 * after StartLevel.
 */
#include "tests/support/EnemyFixture.h"

#include <cstdio>

#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/ProjectileEnemy.h"

namespace testing_support {

Level Expand(const LevelSpec2& spec) {
  Level level;
  level.type = spec.type;
  for (const auto& waves : spec.segments) {
    auto& segment = level.segments.emplace_back();
    for (const WaveSpec2& ws : waves) {
      LevelWave& wave = segment.emplace_back();
      for (const EnemySpec& e : ws.enemies)
        wave.enemies.push_back({e.prefab, e.type, e.spawn, e.hp});
      wave.points = ws.points;
      wave.delay = ws.delay;
    }
    // Gives each segment a path of its own, because the level writer pairs paths with segments by
    // index.
    level.paths.push_back({{0, 0, -2}, {0, 0, -1}});
  }
  return level;
}

engine::Object* EnemyTest::Ground(float halfSize) {
  engine::Object* g = engine::Object::Create("Ground");
  // Half of the 0.5 thickness below zero puts the top face at y = 0; a halfSize of 40 makes the
  // slab 80 by 80.
  g->transform.SetPosition({0, -0.25f, 0});
  g->transform.SetLocalScale({2 * halfSize, 0.5f, 2 * halfSize});
  g->AddComponent<engine::NavMeshGeometry>();
  return g;
}

engine::Object* EnemyTest::Crate(engine::Vec3 c, engine::Vec3 size) {
  engine::Object* o = engine::Object::Create("Crate");
  // Only x and z of the given centre count: a crate 1.1 high is centred at y = 0.55, so it rests
  // on the ground.
  o->transform.SetPosition({c.x, size.y * 0.5f, c.z});
  o->transform.SetLocalScale(size);
  o->AddComponent<engine::BoxCollider>();
  o->AddComponent<engine::NavMeshGeometry>()->kind = engine::NavMeshGeometry::Kind::Obstacle;
  return o;
}

void EnemyTest::StartLevel(const LevelSpec2& spec, engine::Vec3 playerPos) {
  WriteLevel(1, Expand(spec));
  engine::Object* po = engine::Object::Create("Player");
  po->tag = "Player";
  po->layer = 8;
  po->transform.SetPosition(playerPos);
  auto* box = po->AddComponent<engine::BoxCollider>();
  box->SetSize({1, 1.9f, 1});
  box->SetCenter({0, 0.95f, 0});
  auto* p = po->AddComponent<game::Player>();
  p->playerCollider = box;
  engine::Object* gmo = engine::Object::Create("GameManager");
  auto* g = gmo->AddComponent<game::GameManager>();
  g->enemyRoot = &engine::Object::Create("EnemyRoot")->transform;
  g->character.push_back({po, {}});
  // The manager's fields are filled in before this frame, since the level is built in it.
  RunFrames(1);
  if (!g->levelData) {
    ADD_FAILURE() << "the level was not built";
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  }
}

game::EnemyController* EnemyTest::Enemy(size_t i) {
  if (!gm() || !gm()->levelData) {
    ADD_FAILURE() << "no level";
    return nullptr;
  }
  auto& list = level().enemyControlList;
  // Yields null both for an index past the end and for an entry of another enemy class.
  return i < list.size() ? dynamic_cast<game::EnemyController*>(list[i].get()) : nullptr;
}

engine::Transform* EnemyTest::Point(size_t i) {
  game::EnemyWave* w = level().RunningWave();
  return w && i < w->enemyPatrolPoint.size() ? w->enemyPatrolPoint[i].get() : nullptr;
}

std::vector<engine::Object*> EnemyTest::Projectiles() {
  std::vector<engine::Object*> out;
  for (auto* p : engine::Object::FindObjectsOfType<game::ProjectileEnemy>())
    out.push_back(p->gameObject());
  return out;
}

}  // namespace testing_support
