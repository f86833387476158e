// An island scene that breaks the controller's rules is refused when it loads: one line names
// what is wrong, the menu comes back, nothing is spawned and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyPoint.h"
#include "game/island/IslandValidator.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/game/island/IslandFixture.h"

namespace island_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct BreakCase {
  const char* name;
  // Breaks the loaded scene's data; returns the object the line must name.
  std::string (*breakIt)(game::IslandGameManager& gm);
  const char* says;
  friend void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
};

class ValidatorTableTest : public IslandTest, public testing::WithParamInterface<BreakCase> {};

TEST_F(ValidatorTableTest, TheShippedSceneHasNothingToSay) {
  for (const auto& p : game::ValidateIsland(gm())) ADD_FAILURE() << p;
}

TEST_P(ValidatorTableTest, EachBrokenRuleIsNamedWithItsObject) {
  const BreakCase& c = GetParam();
  std::string object = c.breakIt(gm());
  auto problems = game::ValidateIsland(gm());
  ASSERT_FALSE(problems.empty());
  bool named = false;
  for (const auto& p : problems)
    if (p.find(object) != std::string::npos && p.find(c.says) != std::string::npos) named = true;
  EXPECT_TRUE(named) << problems.front();
}

std::string ThreeSpawnPoints(game::IslandGameManager& gm) {
  game::IslandWave* w = gm.WaveAt(1, 2);
  w->enemyGenPoint.resize(3);
  return w->gameObject()->name;
}
std::string NoPatrolPoints(game::IslandGameManager& gm) {
  game::IslandWave* w = gm.WaveAt(2, 0);
  w->enemyPatrolPoint.clear();
  return w->gameObject()->name;
}
std::string PatrolPointWithoutMarker(game::IslandGameManager& gm) {
  engine::Transform* p = gm.WaveAt(0, 1)->enemyPatrolPoint[2].get();
  // A point object of the wave that carries no marker.
  engine::Object* bare = engine::Object::Create("BarePoint", p->parent());
  gm.WaveAt(0, 1)->enemyPatrolPoint[2] = &bare->transform;
  return bare->name;
}
std::string NoEvents(game::IslandGameManager& gm) {
  gm.islandData[1].boatEvents.clear();
  return "island 1";
}
std::string FewerWavesThanStops(game::IslandGameManager& gm) {
  gm.islandData[0].enemyWaves.pop_back();
  return "island 0";
}
std::string TwoIslands(game::IslandGameManager& gm) {
  gm.islandData.pop_back();
  return "islandData";
}
std::string LandingWithoutPlace(game::IslandGameManager& gm) {
  game::BoatEvent* e = gm.islandData[0].boatEvents[0].get();
  e->deployPoint.reset();
  return e->gameObject()->name;
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, ValidatorTableTest,
    testing::Values(BreakCase{"three spawn points", ThreeSpawnPoints, "3 spawn points"},
                    BreakCase{"no patrol points", NoPatrolPoints, "no patrol points"},
                    BreakCase{"a point without its marker", PatrolPointWithoutMarker,
                              "has no EnemyPoint"},
                    BreakCase{"no stops", NoEvents, "no boat events"},
                    BreakCase{"fewer waves than stops", FewerWavesThanStops, "waves for"},
                    BreakCase{"two islands", TwoIslands, "2 islands"},
                    BreakCase{"a landing with no place", LandingWithoutPlace, "no deployPoint"}),
    [](const testing::TestParamInfo<BreakCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The scene file itself broken, loaded as the game loads it.
class RefusedSceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    dir_ = fs::temp_directory_path() / ("ironpost-island-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::copy(testing_support::AssetsDir(), dir_, fs::copy_options::recursive);
    engine::Resources::SetRoot(dir_.string());
    engine::Resources::ClearCache();
    game::SaveLoadSystem::CreateInstance();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Resources::SetRoot(testing_support::AssetsDir());
    engine::Resources::ClearCache();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(RefusedSceneTest, AWaveWithTooFewSpawnPointsSendsThePlayerBackToTheMenu) {
  fs::path file = dir_ / "scenes" / "IslandMode.json";
  json scene = json::parse(std::ifstream(file));
  std::string broken;
  for (auto& o : scene["objects"]) {
    if (!o.contains("components")) continue;
    for (auto& c : o["components"])
      if (c["type"] == "IslandWave" && broken.empty()) {
        c["fields"]["enemyGenPoint"].erase(1);
        c["fields"]["enemyGenPoint"].erase(1);
        broken = o["name"];
      }
  }
  ASSERT_FALSE(broken.empty());
  std::ofstream(file) << scene.dump();

  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("IslandMode"));
  RunFrames(3);
  EXPECT_EQ(log.Count("is refused"), 1) << "one line";
  EXPECT_TRUE(log.Contains(broken));
  EXPECT_TRUE(log.Contains("3 spawn points"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu") << "the menu is back";
  EXPECT_TRUE(engine::Object::FindObjectsOfType<game::IslandEnemyController>(true).empty());
  RunSeconds(10);  // and nothing of the refused scene runs on
  EXPECT_TRUE(engine::Object::FindObjectsOfType<game::IslandEnemyController>(true).empty());
}

}  // namespace
}  // namespace island_test
