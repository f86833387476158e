#include "tests/game/campaign/LevelFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/save/SaveLoadSystem.h"

namespace testing_support {

using nlohmann::json;

json LevelDocument(const LevelSpec& spec) {
  json objects = json::array();
  int nextId = 2;
  auto add = [&](const std::string& name, int parent, json components, float x = 0) {
    int id = nextId++;
    json o = {{"id", id},
              {"name", name},
              {"parent", parent},
              {"transform", {{"position", {x, 0, 0}}}},
              {"components", std::move(components)}};
    objects.push_back(std::move(o));
    return id;
  };
  bool needsCopter = false;
  for (auto& s : spec.segments)
    for (auto& w : s)
      if (w.inCop || w.type == game::EnemyBase::ENEMY_TYPE::SodierFromCop) needsCopter = true;

  json segments = json::array();
  json paths = json::array();
  for (size_t s = 0; s < spec.segments.size(); ++s) {
    json waves = json::array();
    for (size_t w = 0; w < spec.segments[s].size(); ++w) {
      const WaveSpec& ws = spec.segments[s][w];
      std::string name = "S" + std::to_string(s) + "W" + std::to_string(w);
      int waveId = nextId++;
      json gens = json::array(), points = json::array(), models = json::array();
      size_t waveIndex = objects.size();
      objects.push_back({{"id", waveId}, {"name", name}, {"parent", 1}});
      for (int i = 0; i < ws.enemies; ++i) {
        gens.push_back({{"ref", add(name + "Gen" + std::to_string(i), waveId, json::array(),
                                    float(10 * s + i))}});
        models.push_back({{"enemyPrefab", "prefabs/TestSoldier"},
                          {"enemyType", static_cast<int>(ws.type)},
                          {"maxHP", 40 + i},
                          {"moveSpeed", 3.5}});
      }
      for (int i = 0; i < ws.points; ++i)
        points.push_back({{"ref", add(name + "Point" + std::to_string(i), waveId,
                                      json::array({{{"type", "EnemyPoint"}}}), float(20 + i))}});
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
    json nodes = json::array();
    for (int n = 0; n < spec.pathNodes; ++n)
      nodes.push_back({{"ref", add("Path" + std::to_string(s) + "Node" + std::to_string(n), 1,
                                   json::array(), float(100 * (s + 1) + n))}});
    paths.push_back({{"path", nodes}});
  }
  json fields = {{"levelID", 3},
                 {"levelTime", 90},
                 {"currentLevelType", static_cast<int>(spec.type)},
                 {"reward", 20},
                 {"playerHP", 100},
                 {"levelSegmentList", segments},
                 {"playerPathList", paths}};
  if (needsCopter) {
    int start = add("CopStart", 1, json::array(), -50);
    int stop = add("CopStop", 1, json::array(), 0);
    int leave = add("CopLeave", 1, json::array(), 50);
    int copter = add("Copter", 1,
                     json::array({{{"type", "Copter"},
                                   {"fields",
                                    {{"copStartPos", {{"ref", start}}},
                                     {"copStopPos", {{"ref", stop}}},
                                     {"copLeavePos", {{"ref", leave}}},
                                     {"delayGen", 1}}}}}));
    fields["copters"] = {{"ref", copter}};
  }
  using LT = game::GameLevelData::LevelType;
  if (spec.type == LT::PLAYER_CAR || spec.type == LT::PLAYER_TRAIN)
    fields["playerCar"] = {{"ref", add("Car", 1, json::array())}};
  json root = json::object();
  root["id"] = 1;
  root["name"] = "Level";
  root["components"] = json::array({{{"type", "GameLevelData"}, {"fields", fields}}});
  objects.insert(objects.begin(), root);
  json doc = json::object();
  doc["objects"] = objects;
  return doc;
}

void LevelTest::SetUp() {
  EngineTest::SetUp();
  game::RegisterGameTypes();
  dir = std::filesystem::temp_directory_path() /
        ("ironpost-level-" + std::to_string(::getpid()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  engine::Resources::SetRoot(dir.string());
  engine::Resources::ClearCache();
  WriteTemplate("GameData", {{"DataKeeper", json::object()}});
  WriteTemplate(
      "prefabs/TestSoldier",
      {{"objects",
        json::array({{{"id", 1},
                      {"name", "Soldier"},
                      {"components", json::array({{{"type", "EnemyController"},
                                                   {"fields", {{"enemyHealth", {{"ref", 1}}}}}},
                                                  {{"type", "EnemyHealth"}}})}}})}});
  game::SaveLoadSystem::CreateInstance();
}

void LevelTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
  engine::Resources::SetRoot(AssetsDir());
  engine::Resources::ClearCache();
  std::filesystem::remove_all(dir);
}

void LevelTest::WriteTemplate(const std::string& path, const json& doc) {
  auto file = dir / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(1);
  engine::Resources::ClearCache();
}

game::GameLevelData* LevelTest::BuildLevel(const LevelSpec& spec) {
  WriteTemplate("levels/Built", LevelDocument(spec));
  engine::Object* o = engine::Instantiate(engine::LoadTemplate("levels/Built").get());
  return o ? o->GetComponent<game::GameLevelData>() : nullptr;
}

void LevelTest::StartLevelScene(const LevelSpec& spec) {
  WriteLevel(1, spec);
  engine::Object* gmo = engine::Object::Create("GameManager");
  auto* gm = gmo->AddComponent<game::GameManager>();
  gm->enemyRoot = &engine::Object::Create("EnemyRoot")->transform;
  gm->player = engine::Object::Create("Player")->AddComponent<game::Player>();
  RunFrames(1);
}

void LevelTest::KillAll(game::GameLevelData& level) {
  auto living = level.enemyControlList;
  for (auto& e : living)
    if (e) e->Dead();
}

}  // namespace testing_support
