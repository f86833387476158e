#include "tests/support/EnemyFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameTypes.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/save/SaveLoadSystem.h"

namespace testing_support {

using nlohmann::json;

json EnemyLevelDocument(const LevelSpec2& spec) {
  json objects = json::array();
  int nextId = 2;
  auto add = [&](const std::string& name, int parent, engine::Vec3 p, json components) {
    int id = nextId++;
    objects.push_back({{"id", id},
                       {"name", name},
                       {"parent", parent},
                       {"transform", {{"position", {p.x, p.y, p.z}}}},
                       {"components", std::move(components)}});
    return id;
  };
  json segments = json::array(), paths = json::array();
  for (size_t s = 0; s < spec.segments.size(); ++s) {
    json waves = json::array();
    for (size_t w = 0; w < spec.segments[s].size(); ++w) {
      const WaveSpec2& ws = spec.segments[s][w];
      std::string name = "S" + std::to_string(s) + "W" + std::to_string(w);
      int waveId = add(name, 1, {0, 0, 0}, json::array());
      json gens = json::array(), points = json::array(), models = json::array();
      for (size_t i = 0; i < ws.enemies.size(); ++i) {
        const EnemySpec& e = ws.enemies[i];
        gens.push_back(
            {{"ref", add(name + "Gen" + std::to_string(i), waveId, e.spawn, json::array())}});
        models.push_back({{"enemyPrefab", e.prefab},
                          {"enemyType", static_cast<int>(e.type)},
                          {"maxHP", e.hp},
                          {"moveSpeed", 3.5}});
      }
      for (size_t i = 0; i < ws.points.size(); ++i)
        points.push_back({{"ref", add(name + "Point" + std::to_string(i), waveId, ws.points[i],
                                      json::array({{{"type", "EnemyPoint"}}}))}});
      for (auto& o : objects)
        if (o["id"] == waveId)
          o["components"] = json::array({{{"type", "EnemyWave"},
                                          {"fields",
                                           {{"enemyGenPoint", gens},
                                            {"enemyPatrolPoint", points},
                                            {"enemyModelList", models},
                                            {"delayGenerate", ws.delay}}}}});
      waves.push_back({{"ref", waveId}});
    }
    segments.push_back({{"enemyWaves", waves}});
    json nodes = json::array();
    for (int n = 0; n < 2; ++n)
      nodes.push_back({{"ref", add("Path" + std::to_string(s) + "Node" + std::to_string(n), 1,
                                   {0, 0, -2.0f + n}, json::array())}});
    paths.push_back({{"path", nodes}});
  }
  json fields = {{"levelTime", 300},
                 {"currentLevelType", static_cast<int>(spec.type)},
                 {"reward", 10},
                 {"playerHP", 100},
                 {"levelSegmentList", segments},
                 {"playerPathList", paths}};
  objects.insert(
      objects.begin(),
      json{{"id", 1},
           {"name", "Level"},
           {"components", json::array({{{"type", "GameLevelData"}, {"fields", fields}}})}});
  return {{"objects", objects}};
}

void EnemyTest::SetUp() {
  EngineTest::SetUp();
  game::RegisterGameTypes();
  dir = std::filesystem::temp_directory_path() /
        ("ironpost-enemies-" + std::to_string(::getpid()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Copies of the shipped templates and sounds (resources must lie under the root), beside the
  // test's own levels.
  for (const char* sub : {"prefabs", "Audio", "Shapes"}) {
    auto from = std::filesystem::path(AssetsDir()) / sub;
    if (std::filesystem::exists(from))
      std::filesystem::copy(from, dir / sub, std::filesystem::copy_options::recursive);
  }
  engine::Resources::SetRoot(dir.string());
  engine::Resources::ClearCache();
  WriteTemplate("GameData", {{"DataKeeper", json::object()}});
  game::SaveLoadSystem::CreateInstance();
}

void EnemyTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
  engine::Resources::SetRoot(AssetsDir());
  engine::Resources::ClearCache();
  std::filesystem::remove_all(dir);
}

void EnemyTest::Restart() {
  engine::Engine::Reset();
  engine::Resources::ClearCache();
  game::SaveLoadSystem::CreateInstance();
}

void EnemyTest::WriteTemplate(const std::string& path, const json& doc) {
  auto file = dir / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(1);
  engine::Resources::ClearCache();
}

engine::Object* EnemyTest::Ground(float halfSize) {
  engine::Object* g = engine::Object::Create("Ground");
  g->transform.SetPosition({0, -0.25f, 0});
  g->transform.SetLocalScale({2 * halfSize, 0.5f, 2 * halfSize});
  g->AddComponent<engine::NavMeshGeometry>();
  return g;
}

engine::Object* EnemyTest::Crate(engine::Vec3 c, engine::Vec3 size) {
  engine::Object* o = engine::Object::Create("Crate");
  o->transform.SetPosition({c.x, size.y * 0.5f, c.z});
  o->transform.SetLocalScale(size);
  o->AddComponent<engine::BoxCollider>();
  o->AddComponent<engine::NavMeshGeometry>()->kind = engine::NavMeshGeometry::Kind::Obstacle;
  return o;
}

void EnemyTest::StartLevel(const LevelSpec2& spec, engine::Vec3 playerPos) {
  WriteTemplate("levels/Level1", EnemyLevelDocument(spec));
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
