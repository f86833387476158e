// The level validator over generated, broken and shipped level templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/Resources.h"
#include "game/campaign/LevelValidator.h"
#include "tests/game/campaign/LevelFixture.h"

using game::GameLevelData;
using nlohmann::json;
using testing_support::LevelSpec;
using testing_support::WaveSpec;
using Type = game::EnemyBase::ENEMY_TYPE;
using LT = GameLevelData::LevelType;

namespace {

// Feeds level documents to the validator and compares the messages that come back. LevelDocument
// turns a short LevelSpec into full JSON, a broken case damages one spot of it through Fields, and
// Check writes it out as a template and validates it by name. An empty list of messages means that
// the level is accepted. The last tests skip the generator and use raw files or the shipped
// levels.
class ValidatorTest : public testing_support::CampaignLevelTest {
 protected:
  std::vector<std::string> Check(const json& doc) {
    WriteTemplate("levels/Check", doc);
    return game::ValidateLevelFile("levels/Check");
  }
};

// Puts the messages into one text, one per line, so that a single search covers them all and a
// failed check can print them together.
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& e : v) s += e + "\n";
  return s;
}

// Returns a reference into the document, so an edit through it changes the level that is checked
// next. It looks only at the object's first component.
json& Fields(json& doc, const std::string& object) {
  for (auto& o : doc["objects"])
    if (o["name"] == object) return o["components"][0]["fields"];
  // An unknown name throws, so a misspelt object in a test cannot pass as a level left undamaged.
  throw std::runtime_error("no object " + object);
}

TEST_F(ValidatorTest, WellFormedLevelsPass) {
  // The list marks the edges of what is allowed: three walkers may share two patrol points, and
  // cars with guns and snipers need none at all. A boss level opens with its boss, and only the
  // train and on-foot levels here have two segments.
  const LevelSpec specs[] = {
      {.segments = {{{.enemies = 3, .points = 2}, {.enemies = 1}}, {{.enemies = 2}}}},
      {.type = LT::PLAYER_BOSS, .segments = {{{.enemies = 2, .type = Type::Boss1}}}},
      {.type = LT::PLAYER_CAR,
       .segments = {{{.enemies = 2}, {.enemies = 2, .points = 0, .type = Type::CarWithGun}}}},
      {.type = LT::PLAYER_TRAIN, .segments = {{{.enemies = 1}}, {{.enemies = 1}}}},
      {.segments = {{{.enemies = 2, .points = 0, .type = Type::Sniper},
                     {.enemies = 2, .points = 1, .inCop = true, .type = Type::SodierFromCop}}}},
  };
  for (const auto& s : specs) {
    auto errors = Check(testing_support::LevelDocument(s));
    EXPECT_TRUE(errors.empty()) << Joined(errors);
  }
}

// A level that must be refused, with a part of the message it must give. breakIt is null where the
// spec alone already describes a broken level.
struct BrokenCase {
  const char* name;
  LevelSpec spec;
  std::function<void(json&)> breakIt;
  const char* expected;
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenLevelTest : public ValidatorTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevelTest, IsReportedClearly) {
  const BrokenCase& c = GetParam();
  json doc = testing_support::LevelDocument(c.spec);
  // An empty std::function tests false; calling it would throw std::bad_function_call.
  if (c.breakIt) c.breakIt(doc);
  auto errors = Check(doc);
  ASSERT_FALSE(errors.empty()) << c.name;
  // One matching message is enough, since a single defect may lead to further messages.
  EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << Joined(errors);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: each message has to begin with the name of the level.
  for (auto& e : errors) EXPECT_EQ(e.rfind("levels/Check", 0), 0u) << e;
}

// The smallest sound level, shared by the cases that break it through JSON. Each test builds a new
// document from it, so no damage carries over.
const LevelSpec kRun{.segments = {{{.enemies = 2, .points = 2}}}};

// Object names follow position: S0W0 is wave 0 of segment 0, and S0W0Point1 its second patrol
// point. Two cases cover time limits at different stages. 1e39 is above the largest float, about
// 3.4e38, and is refused while the field is read; 1e30 fits a float and is caught by the limit of
// 3600 s.
INSTANTIATE_TEST_SUITE_P(
    Levels, BrokenLevelTest,
    testing::Values(
        BrokenCase{"FewerSpawnPointsThanEnemies", kRun,
                   [](json& d) { Fields(d, "S0W0")["enemyGenPoint"].erase(1); },
                   "segment 0 wave 0 ('S0W0') has 2 enemies but 1 spawn points"},
        BrokenCase{"WalkersWithoutPatrolPoints",
                   {.segments = {{{.enemies = 1, .points = 0}}}},
                   nullptr,
                   "walking enemies but no patrol points"},
        BrokenCase{"PatrolPointWithoutEnemyPoint", kRun,
                   [](json& d) {
                     // Only the components are emptied. The object stays, so the reference to it
                     // still resolves and the missing EnemyPoint is the defect that gets reported.
                     for (auto& o : d["objects"])
                       if (o["name"] == "S0W0Point1") o["components"] = json::array();
                   },
                   "patrol point 1 ('S0W0Point1') has no EnemyPoint"},
        BrokenCase{"FewerPathsThanSegments",
                   {.segments = {{{.enemies = 1}}, {{.enemies = 1}}}},
                   [](json& d) { Fields(d, "Level")["playerPathList"].erase(1); },
                   "playerPathList has 1 paths for 2 segments"},
        BrokenCase{"EmptyPath", kRun,
                   [](json& d) { Fields(d, "Level")["playerPathList"][0]["path"] = json::array(); },
                   "path 0 has no nodes"},
        BrokenCase{"CarLevelWithTwoSegments",
                   {.type = LT::PLAYER_CAR, .segments = {{{.enemies = 1}}, {{.enemies = 1}}}},
                   nullptr,
                   "a PLAYER_CAR level holds a single segment, not 2"},
        BrokenCase{"BossLevelWithTwoSegments",
                   {.type = LT::PLAYER_BOSS,
                    .segments = {{{.enemies = 1, .type = Type::Boss0}}, {{.enemies = 1}}}},
                   nullptr,
                   "a PLAYER_BOSS level holds a single segment, not 2"},
        BrokenCase{"BossLevelWithoutItsBoss",
                   {.type = LT::PLAYER_BOSS, .segments = {{{.enemies = 1}}}},
                   nullptr,
                   "starts with its boss"},
        BrokenCase{"TrainLevelWithoutVehicle",
                   {.type = LT::PLAYER_TRAIN, .segments = {{{.enemies = 1}}}},
                   [](json& d) { Fields(d, "Level").erase("playerCar"); },
                   "playerCar is not set"},
        BrokenCase{"RopeSoldiersWithoutHelicopterFlight",
                   {.segments = {{{.enemies = 1, .type = Type::SodierFromCop}}}},
                   [](json& d) { Fields(d, "S0W0")["isInCop"] = false; },
                   "SodierFromCop enemies but isInCop is off"},
        BrokenCase{"HelicopterWaveWithoutHelicopter",
                   {.segments = {{{.enemies = 1, .inCop = true}}}},
                   [](json& d) { Fields(d, "Level").erase("copters"); },
                   "arrives by helicopter but copters has no Copter"},
        BrokenCase{
            "WaveWithoutEnemies", {.segments = {{{.enemies = 0}}}}, nullptr, "has no enemies"},
        BrokenCase{"SegmentWithoutWaves", kRun,
                   [](json& d) {
                     // The list stays present but empty, which tests the count of waves and not a
                     // missing field.
                     Fields(d, "Level")["levelSegmentList"][0]["enemyWaves"] = json::array();
                   },
                   "segment 0 has no waves"},
        BrokenCase{"NoSegments", kRun,
                   [](json& d) { Fields(d, "Level")["levelSegmentList"] = json::array(); },
                   "no segments"},
        BrokenCase{"MissingEnemyTemplate", kRun,
                   [](json& d) {
                     // The second entry is changed, so the message must name enemy 1, counted from
                     // 0.
                     Fields(d, "S0W0")["enemyModelList"][1]["enemyPrefab"] = "prefabs/Nobody";
                   },
                   "enemy 1 enemyPrefab 'prefabs/Nobody': prefabs/Nobody: template not found"},
        BrokenCase{
            "EnemyTemplateWithoutEnemy", kRun,
            [](json& d) { Fields(d, "S0W0")["enemyModelList"][0]["enemyPrefab"] = "levels/Check"; },
            "its root has no enemy component"},
        BrokenCase{"EnemyKindOutOfRange", kRun,
                   [](json& d) { Fields(d, "S0W0")["enemyModelList"][0]["enemyType"] = 14; },
                   "enemyType 14 is not an enemy kind"},
        BrokenCase{"NoHitPoints", kRun,
                   [](json& d) { Fields(d, "S0W0")["enemyModelList"][0]["maxHP"] = 0; },
                   "enemy 0 maxHP must be above 0"},
        BrokenCase{"NegativeDelay", kRun, [](json& d) { Fields(d, "S0W0")["delayGenerate"] = -1; },
                   "delayGenerate must not be negative"},
        BrokenCase{"NoTimeLimit", kRun, [](json& d) { Fields(d, "Level")["levelTime"] = 0; },
                   "levelTime must be above 0"},
        // Numbers a level cannot mean take the refusal path, never the screen.
        BrokenCase{"TimeBeyondAFloat", kRun,
                   [](json& d) { Fields(d, "Level")["levelTime"] = 1e39; },
                   "'levelTime': number 1e+39 is out of range"},
        BrokenCase{"TimeOfDays", kRun, [](json& d) { Fields(d, "Level")["levelTime"] = 1e30; },
                   "is more than 3600 s"},
        BrokenCase{"UnknownField", kRun, [](json& d) { Fields(d, "S0W0")["delayGenerated"] = 1; },
                   "delayGenerated"},
        BrokenCase{"DanglingReference", kRun,
                   [](json& d) {
                     // The double braces build a JSON object with the key ref, the form of a
                     // reference by object id. No object in the document has the id 999, so it
                     // cannot be resolved.
                     Fields(d, "S0W0")["enemyGenPoint"][0] = {{"ref", 999}};
                   },
                   "999"},
        BrokenCase{"RootWithoutLevel", kRun,
                   [](json& d) { d["objects"][0]["components"] = json::array(); },
                   "root object has no GameLevelData"}),
    [](const testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.name); });

TEST_F(ValidatorTest, UnreadableFilesAreReportedNotFatal) {
  // No template of this name exists, so the validator has to answer with a message instead of
  // throwing.
  EXPECT_NE(Joined(game::ValidateLevelFile("levels/Level99")).find("template not found"),
            std::string::npos);
  auto file = dir / "levels" / "Bad.json";
  std::filesystem::create_directories(file.parent_path());
  // The text stops inside the array. The temporary stream closes at the end of the statement, so
  // the file is fully written before it is read.
  std::ofstream(file) << "{\"objects\": [";
  EXPECT_NE(Joined(game::ValidateLevelFile("levels/Bad")).find("not valid JSON"),
            std::string::npos);
}

TEST_F(ValidatorTest, DeeplyNestedFieldIsReportedNotFatal) {
  auto file = dir / "levels" / "Deep.json";
  std::filesystem::create_directories(file.parent_path());
  // 100000 nested arrays stand where a number belongs. The expected message names the depth limit
  // of 64, so the refusal must come from the depth check and not from the wrong type of the field.
  std::ofstream(file) << R"({"objects": [{"id": 1, "name": "Level", "components": [)"
                      << R"({"type": "GameLevelData", "fields": {"levelTime": )"
                      << std::string(100000, '[') << std::string(100000, ']') << "}}]}]}";
  EXPECT_NE(Joined(game::ValidateLevelFile("levels/Deep")).find("nested deeper than 64 levels"),
            std::string::npos);
}

TEST_F(ValidatorTest, ShippedLevelsAreValid) {
  engine::Resources::SetRoot(testing_support::AssetsDir());
  // Without this, a template cached under the same name from the generated levels could be checked
  // in place of the shipped file.
  engine::Resources::ClearCache();
  int count = 0;
  for (const auto& f : std::filesystem::directory_iterator(
           std::filesystem::path(testing_support::AssetsDir()) / "levels")) {
    if (f.path().extension() != ".json") continue;
    ++count;
    // Levels are named relative to the root and without extension, so the stem of Level1.json
    // becomes levels/Level1.
    auto errors = game::ValidateLevelFile("levels/" + f.path().stem().string());
    EXPECT_TRUE(errors.empty()) << Joined(errors);
  }
  // An empty folder would pass the loop without checking anything; the minimum count turns that
  // into a failure.
  EXPECT_GE(count, 3);
}

}  // namespace
