/*
 * Turns a level description into the JSON template document the engine loads, and gives tests a
 * temporary resource root to load it from. Objects form a flat list linked by numeric ids, so an
 * object is added first and its id is then stored wherever a parent or a component field refers to
 * it. SetUp boots the engine, fills the folder and switches the root to it; each template written
 * later clears the resource cache so that the new text is the one loaded. TearDown moves the root
 * back to the shipped assets before it deletes the folder.
 */
#include "tests/support/LevelFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "game/save/SaveLoadSystem.h"

namespace testing_support {

using nlohmann::json;

namespace {

json Vec(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

json LevelDocument(const Level& level) {
  json objects = json::array();
  // Id 1 is kept for the root, which is put in at the end; everything else counts up from 2.
  int nextId = 2;
  auto add = [&](const std::string& name, const engine::Vec3& pos, json components = json::array(),
                 int parent = 1) {
    int id = nextId++;
    objects.push_back({{"id", id},
                       {"name", name},
                       {"parent", parent},
                       {"transform", {{"position", Vec(pos)}}},
                       {"components", std::move(components)}});
    return id;
  };
  json segments = json::array(), paths = json::array();
  for (size_t s = 0; s < level.segments.size(); ++s) {
    json waves = json::array();
    for (size_t w = 0; w < level.segments[s].size(); ++w) {
      const LevelWave& wave = level.segments[s][w];
      std::string name = "S" + std::to_string(s) + "W" + std::to_string(w);
      int waveId = add(name, {0, 0, 0});
      // Kept as an index, because adding the spawn and patrol points below can reallocate the
      // array and would leave a reference to the wave dangling.
      size_t waveIndex = objects.size() - 1;
      json gens = json::array(), points = json::array(), models = json::array();
      for (size_t i = 0; i < wave.enemies.size(); ++i) {
        const LevelEnemy& e = wave.enemies[i];
        // Spawn points and models are filled in step, so entry i of both lists describes the same
        // enemy.
        gens.push_back(
            {{"ref", add(name + "Gen" + std::to_string(i), e.spawn, json::array(), waveId)}});
        models.push_back({{"enemyPrefab", e.prefab},
                          {"enemyType", static_cast<int>(e.type)},
                          {"maxHP", e.hp},
                          {"moveSpeed", 3.5}});
      }
      for (size_t i = 0; i < wave.points.size(); ++i)
        points.push_back({{"ref", add(name + "Point" + std::to_string(i), wave.points[i],
                                      json::array({{{"type", "EnemyPoint"}}}), waveId)}});
      objects[waveIndex]["components"] = json::array({{{"type", "EnemyWave"},
                                                       {"fields",
                                                        {{"enemyGenPoint", gens},
                                                         {"enemyPatrolPoint", points},
                                                         {"enemyModelList", models},
                                                         {"isInCop", wave.inCop},
                                                         {"delayGenerate", wave.delay}}}}});
      waves.push_back({{"ref", waveId}});
    }
    segments.push_back({{"enemyWaves", waves}});
    json nodes = json::array();
    // A segment without a path still gets an empty entry, which keeps the path list as long as the
    // segment list; paths beyond the last segment are dropped.
    if (s < level.paths.size())
      for (size_t n = 0; n < level.paths[s].size(); ++n)
        nodes.push_back({{"ref", add("Path" + std::to_string(s) + "Node" + std::to_string(n),
                                     level.paths[s][n])}});
    paths.push_back({{"path", nodes}});
  }
  json fields = {{"levelTime", level.levelTime}, {"currentLevelType", static_cast<int>(level.type)},
                 {"reward", level.reward},       {"playerHP", level.playerHP},
                 {"levelSegmentList", segments}, {"playerPathList", paths}};
  if (level.levelID) fields["levelID"] = *level.levelID;
  if (const auto& c = level.copter) {
    int start = add("CopStart", c->start);
    int stop = add("CopStop", c->stop);
    int leave = add("CopLeave", c->leave);
    json copter = {{"type", "Copter"},
                   {"fields",
                    {{"copStartPos", {{"ref", start}}},
                     {"copStopPos", {{"ref", stop}}},
                     {"copLeavePos", {{"ref", leave}}},
                     {"delayGen", c->delayGen}}}};
    int id = nextId++;
    json o = {{"id", id}, {"name", "Copter"}, {"parent", 1}};
    // A bare copter declares the component itself; one made from a template passes the same fields
    // as an override.
    if (c->prefab.empty()) {
      o["components"] = json::array({copter});
    } else {
      o["template"] = c->prefab;
      o["overrides"] = json::array({copter});
    }
    objects.push_back(o);
    fields["copters"] = {{"ref", id}};
  }
  if (const auto& v = level.vehicle) {
    int id = nextId++;
    json o = {{"id", id}, {"name", v->name}, {"parent", 1}};
    if (v->prefab.empty())
      o["components"] = json::array();
    else
      o["template"] = v->prefab;
    objects.push_back(o);
    fields["playerCar"] = {{"ref", id}};
  }
  for (size_t i = 0; i < level.barrels.size(); ++i)
    objects.push_back({{"id", nextId++},
                       {"name", "Barrel" + std::to_string(i)},
                       {"parent", 1},
                       {"template", "prefabs/props/Barrel"},
                       {"transform", {{"position", Vec(level.barrels[i])}}}});
  // The root can be written only now that its fields hold all the references. Putting it at the
  // front shifts every position in the array, so an index taken earlier no longer fits, while the
  // ids stay valid.
  objects.insert(
      objects.begin(),
      json{{"id", 1},
           {"name", "Level"},
           {"components", json::array({{{"type", "GameLevelData"}, {"fields", fields}}})}});
  return {{"objects", objects}};
}

void LevelTest::SetUp() {
  EngineTest::SetUp();
  game::RegisterGameTypes();
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  // Names of parameterised tests contain a slash, which would split the folder name: Case/3
  // becomes Case_3.
  for (char& ch : name)
    if (ch == '/') ch = '_';
  // The process id keeps test processes that run side by side out of each other's folders.
  dir = std::filesystem::temp_directory_path() /
        ("ironpost-level-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Resources must lie under the root: the shipped folders the test needs are copied beside
  // its own templates.
  for (const std::string& sub : shipped_) {
    // An empty name resolves to the assets directory itself and so copies everything; a folder
    // that does not exist is passed over, and files already copied for an earlier entry are kept.
    auto from = std::filesystem::path(AssetsDir()) / sub;
    if (std::filesystem::exists(from))
      std::filesystem::copy(
          from, dir / sub,
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  }
  engine::Resources::SetRoot(dir.string());
  engine::Resources::ClearCache();
  WriteTemplate("GameData", {{"DataKeeper", json::object()}});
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

// Leaves out the boot, the type registration and the folder set-up of SetUp. Pointers into the old
// world are stale afterwards, but the files written so far can be loaded again.
void LevelTest::Restart() {
  engine::Engine::Reset();
  engine::Resources::ClearCache();
  game::SaveLoadSystem::CreateInstance();
}

void LevelTest::WriteTemplate(const std::string& path, const json& doc) {
  auto file = dir / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(1);
  engine::Resources::ClearCache();
}

// Every call writes the same template path, so a second level replaces the first one's file. The
// component is looked up on the instantiated root, and a failed instantiation gives null.
game::GameLevelData* LevelTest::BuildLevel(const Level& level) {
  WriteTemplate("levels/Built", LevelDocument(level));
  engine::Object* o = engine::Instantiate(engine::LoadTemplate("levels/Built").get());
  return o ? o->GetComponent<game::GameLevelData>() : nullptr;
}

void LevelTest::KillAll(game::GameLevelData& level) {
  // Loops over a copy, since a Dead() that takes its enemy off the level's list would invalidate
  // iterators into it; empty references are skipped.
  auto living = level.enemyControlList;
  for (auto& e : living)
    if (e) e->Dead();
}

}  // namespace testing_support
