#include "tests/game/campaign/vehicles/VehicleFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameTypes.h"
#include "game/campaign/CharacterData.h"
#include "game/save/SaveLoadSystem.h"

namespace vehicles_test {

using nlohmann::json;

namespace {

json Vec(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

json LevelDocument(const LevelSpec& spec) {
  json objects = json::array();
  int nextId = 2;
  auto add = [&](const std::string& name, int parent, const engine::Vec3& pos,
                 json components = json::array()) {
    int id = nextId++;
    objects.push_back({{"id", id},
                       {"name", name},
                       {"parent", parent},
                       {"transform", {{"position", Vec(pos)}}},
                       {"components", std::move(components)}});
    return id;
  };
  json segments = json::array(), paths = json::array();
  for (size_t s = 0; s < spec.segments.size(); ++s) {
    json waves = json::array();
    for (size_t w = 0; w < spec.segments[s].size(); ++w) {
      const WaveSpec& ws = spec.segments[s][w];
      std::string name = "S" + std::to_string(s) + "W" + std::to_string(w);
      int waveId = add(name, 1, {0, 0, 0});
      size_t waveIndex = objects.size() - 1;
      json gens = json::array(), points = json::array(), models = json::array();
      for (size_t i = 0; i < ws.enemies.size(); ++i) {
        const EnemySpec& e = ws.enemies[i];
        gens.push_back({{"ref", add(name + "Gen" + std::to_string(i), waveId, e.spawn)}});
        models.push_back({{"enemyPrefab", e.prefab},
                          {"enemyType", static_cast<int>(e.type)},
                          {"maxHP", 100},
                          {"moveSpeed", 3.5}});
      }
      for (size_t i = 0; i < ws.points.size(); ++i)
        points.push_back({{"ref", add(name + "Point" + std::to_string(i), waveId, ws.points[i],
                                      json::array({{{"type", "EnemyPoint"}}}))}});
      objects[waveIndex]["components"] = json::array({{{"type", "EnemyWave"},
                                                       {"fields",
                                                        {{"enemyGenPoint", gens},
                                                         {"enemyPatrolPoint", points},
                                                         {"enemyModelList", models},
                                                         {"isInCop", ws.inCop},
                                                         {"delayGenerate", ws.delay}}}}});
      waves.push_back({{"ref", waveId}});
    }
    segments.push_back({{"enemyWaves", waves}});
    int node = add("Path" + std::to_string(s), 1, {10.0f * static_cast<float>(s), 0, 0});
    paths.push_back({{"path", json::array({{{"ref", node}}})}});
  }
  json fields = {{"levelID", 0},
                 {"levelTime", spec.levelTime},
                 {"currentLevelType", static_cast<int>(spec.type)},
                 {"reward", 10},
                 {"playerHP", 100},
                 {"levelSegmentList", segments},
                 {"playerPathList", paths}};
  if (spec.copter.present) {
    const CopterSpec& c = spec.copter;
    int start = add("CopStart", 1, c.start);
    int stop = add("CopStop", 1, c.stop);
    int leave = add("CopLeave", 1, c.leave);
    int heli = nextId++;
    objects.push_back({{"id", heli},
                       {"name", "Copter"},
                       {"parent", 1},
                       {"template", "prefabs/vehicles/Copter"},
                       {"overrides", json::array({{{"type", "Copter"},
                                                   {"fields",
                                                    {{"copStartPos", {{"ref", start}}},
                                                     {"copStopPos", {{"ref", stop}}},
                                                     {"copLeavePos", {{"ref", leave}}},
                                                     {"delayGen", c.delayGen}}}}})}});
    fields["copters"] = {{"ref", heli}};
  }
  if (!spec.vehicle.empty()) {
    int car = nextId++;
    objects.push_back(
        {{"id", car}, {"name", "PlayerCar"}, {"parent", 1}, {"template", spec.vehicle}});
    fields["playerCar"] = {{"ref", car}};
  }
  for (size_t i = 0; i < spec.barrels.size(); ++i)
    objects.push_back({{"id", nextId++},
                       {"name", "Barrel" + std::to_string(i)},
                       {"parent", 1},
                       {"template", "prefabs/props/Barrel"},
                       {"transform", {{"position", Vec(spec.barrels[i])}}}});
  json root = {{"id", 1},
               {"name", "Level"},
               {"components", json::array({{{"type", "GameLevelData"}, {"fields", fields}}})}};
  objects.insert(objects.begin(), root);
  return {{"objects", objects}};
}

void VehicleTest::SetUp() {
  EngineTest::SetUp();
  game::RegisterGameTypes();
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& ch : name)
    if (ch == '/') ch = '_';
  dir = std::filesystem::temp_directory_path() /
        ("ironpost-vehicles-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::copy(testing_support::AssetsDir(), dir,
                        std::filesystem::copy_options::recursive);
  engine::Resources::SetRoot(dir.string());
  WriteTemplate(
      kSoldier,
      {{"objects",
        json::array(
            {{{"id", 1},
              {"name", "Soldier"},
              {"tag", "Enemy"},
              {"components",
               json::array(
                   {{{"type", "EnemyController"}, {"fields", {{"enemyHealth", {{"ref", 1}}}}}},
                    {{"type", "EnemyHealth"}, {"fields", {{"enemyController", {{"ref", 1}}}}}},
                    {{"type", "CapsuleCollider"},
                     {"fields",
                      {{"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 1.8}}}}})}}})}});
  game::SaveLoadSystem::CreateInstance();
}

void VehicleTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
  engine::Resources::SetRoot(testing_support::AssetsDir());
  std::filesystem::remove_all(dir);
}

void VehicleTest::WriteTemplate(const std::string& path, const json& doc) {
  auto file = dir / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(1);
  engine::Resources::ClearCache();
}

void VehicleTest::StartLevel(const LevelSpec& spec, engine::Vec3 playerAt) {
  WriteTemplate("levels/Level1", LevelDocument(spec));
  engine::Object* gmo = engine::Object::Create("GameManager");
  auto* controller = gmo->AddComponent<game::GameManager>();
  controller->enemyRoot = &engine::Object::Create("EnemyRoot")->transform;
  engine::Object* body = engine::Object::Create("Player");
  body->tag = "Player";
  body->layer = 8;
  body->transform.SetPosition(playerAt);
  auto* box = body->AddComponent<engine::BoxCollider>();
  box->SetCenter({0, 0.9f, 0});
  box->SetSize({1, 1.9f, 1});
  player = body->AddComponent<game::Player>();
  controller->player = player;
  game::CharacterData who;
  who.characterObject = body;
  controller->character.push_back(who);
  engine::Object* cam = engine::Object::Create("Main Camera");
  camera = cam->AddComponent<game::GameCamera>();
  controller->camScript = camera;
  RunFrames(1);
}

engine::Object* VehicleTest::FindInLevel(const std::string& name) {
  if (!game::GameManager::Instance || !gm().levelData) return nullptr;
  std::vector<engine::Transform*> open{&level().transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    if (t->gameObject()->name == name) return t->gameObject();
    for (engine::Transform* c : t->children()) open.push_back(c);
  }
  return nullptr;
}

}  // namespace vehicles_test
