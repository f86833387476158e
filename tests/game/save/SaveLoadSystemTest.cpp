/*
 * Checks how the game's saved record travels between the save service, its JSON text and the
 * settings store, where it lives under "GameData". A typical test seeds the store, calls Start to
 * load from it, changes the record through Data, then saves and compares the stored text or a
 * parsed copy of it. Seeding has to come before Start, because the service loads once per run and
 * a later CreateInstance does not read the store again. Text that cannot be read is expected under
 * the "GameData.corrupt" keys with a fresh record in play, while readable text holding impossible
 * values is repaired and kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/save/DataKeeper.h"
#include "game/save/GameData.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StoreFiles.h"

using engine::Settings;
using game::DataKeeper;
using game::GameData;
using game::SaveLoadSystem;

namespace {

class SaveTest : public testing_support::EngineTest {
 protected:
  // The base set-up runs first and the game's types are registered on top of it, so both are in
  // place before a test creates the service.
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
  // The service as the app starts it, over whatever the store holds now.
  SaveLoadSystem* Start() {
    // The order matters: CreateInstance loads the record, while Instance on its own can return a
    // service that has not loaded yet and refuses to save.
    SaveLoadSystem::CreateInstance();
    return SaveLoadSystem::Instance();
  }
  // Returns the raw text for byte-for-byte comparison. Tests that care whether the key exists at
  // all ask HasKey instead.
  std::string Stored() { return Settings::GetString("GameData"); }
};

// Written from the record's rules: declaration order, backing-field keys for levelData and
// Coin, floats as numbers, lists as arrays, no whitespace.
std::string FreshRecordJson(int levels) {
  // Builds the level entries with a comma before each one but the first, so two levels give two
  // objects with one comma between them, and zero levels leave the brackets empty.
  std::string list;
  for (int i = 0; i < levels; ++i) {
    if (i) list += ",";
    list += R"({"levelStarts":[false,false,false]})";
  }
  // The adjacent raw literals join into one string before the additions happen, so only the level
  // list varies. The values repeat the defaults of a fresh record: a changed default or a new
  // field has to be changed here too.
  return R"({"<levelData>k__BackingField":[)" + list +
         R"(],"isShopTutorial":false,"isMusicOn":true,"isSFXOn":true,)"
         R"("levelCurrentWeponIndex":0,"selectedLanguage":0,"<Coin>k__BackingField":50,)"
         R"("firstTimeHunterMode":true,"isLoadData":false,"totalZombieKill":0,)"
         R"("totalZombieSpawn":0,"helth":0.0,"timeOfDay":0.0,"hostageSpawnIndex":[],)"
         R"("playTime":0.0,"difficultyHostageValue":0,"difficultyZombieValue":0,)"
         R"("difficultySpeedValue":0.0,"difficultyHelecopterValue":0.0})";
}

TEST_F(SaveTest, FirstRunStartsFromTheFreshRecord) {
  SaveLoadSystem* s = Start();
  const DataKeeper& d = s->Data->DataKeeper();
  EXPECT_EQ(d.Coin, 50);
  EXPECT_TRUE(d.isMusicOn);
  EXPECT_TRUE(d.isSFXOn);
  EXPECT_TRUE(d.firstTimeHunterMode);
  EXPECT_FALSE(d.isLoadData);
  EXPECT_TRUE(d.levelData.empty());
  EXPECT_TRUE(d.hostageSpawnIndex.empty());
  // The load is logged even when nothing is stored, so this line alone does not tell that a record
  // was found.
  EXPECT_TRUE(log.Contains("Load Data: \n"));
  EXPECT_FALSE(Settings::HasKey("GameData.corrupt"));
  // Loading alone writes nothing.
  EXPECT_FALSE(Settings::HasKey("GameData"));
}

// Pins the exact text of a fresh record, so a renamed key, a changed order or added whitespace
// fails here. Each AddLevelData call appends one level with three unset stars, which is what the
// helper writes for each entry.
TEST_F(SaveTest, FreshRecordWithThirtyLevelsIsStoredByteForByte) {
  SaveLoadSystem* s = Start();
  for (int i = 0; i < 30; ++i) s->Data->AddLevelData();
  s->SaveData();
  EXPECT_EQ(Stored(), FreshRecordJson(30));
  EXPECT_EQ(log.Count("Save Data"), 1);
}

// Uses values that are hard to print, so the stored text shows whether each float keeps its exact
// value and each integer stays an integer.
TEST_F(SaveTest, ASuspendedSurvivalRunIsStoredByteForByte) {
  SaveLoadSystem* s = Start();
  GameData& g = *s->Data;
  g.AddLevelData();
  // Both indices count from zero: level 0, star 1 comes out as the middle flag,
  // [false,true,false].
  g.SetLevelData(0, 1, true);
  g.SetIsLoadData(true);
  g.SetTotalZombieKill(1234);
  g.SetTotalZombieSpawn(12);
  g.SetHealth(7.25f);
  // Seven digits are enough to read back the same float. Printing the value widened to a double
  // would add digits and fail the comparison below.
  g.SetDayTime(0.6180339f);
  g.SetPlayTime(3601.75f);
  g.SetHostageSpawnIndex({3, 1, 0, 2});
  g.SetDifficultyHostageValue(70);
  g.SetDifficultyZomvbieValue(155);
  // This is the next float above 1, so any rounding to fewer digits would store 1.0 and lose it.
  g.SetDifficultySpeedValue(1.0000001f);
  // Negative zero must keep its sign in the text. Ordinary float comparison treats -0.0 and 0.0 as
  // equal, so it is the text check that pins the sign.
  g.SetDifficultyHelecopterValue(-0.0f);
  s->SaveData();
  EXPECT_EQ(Stored(),
            R"({"<levelData>k__BackingField":[{"levelStarts":[false,true,false]}],)"
            R"("isShopTutorial":false,"isMusicOn":true,"isSFXOn":true,"levelCurrentWeponIndex":0,)"
            R"("selectedLanguage":0,"<Coin>k__BackingField":50,"firstTimeHunterMode":true,)"
            R"("isLoadData":true,"totalZombieKill":1234,"totalZombieSpawn":12,"helth":7.25,)"
            R"("timeOfDay":0.6180339,"hostageSpawnIndex":[3,1,0,2],"playTime":3601.75,)"
            R"("difficultyHostageValue":70,"difficultyZombieValue":155,)"
            R"("difficultySpeedValue":1.0000001,"difficultyHelecopterValue":-0.0})");
  // The second half parses the same text into a separate record, to show that the reader accepts
  // what the writer produced and loses nothing.
  DataKeeper back;
  std::string error;
  ASSERT_TRUE(game::ParseDataKeeper(Stored(), back, error)) << error;
  EXPECT_EQ(back, g.DataKeeper());
}

// With no levels and no hostage indices, both lists must appear as [] rather than as null or as a
// missing key.
TEST_F(SaveTest, EmptyListsAreStoredAsArrays) {
  Start()->SaveData();
  EXPECT_EQ(Stored(), FreshRecordJson(0));
}

// Changes a wide range of fields, saves, spoils the record in memory and loads again, so a field
// missing from either the writer or the reader shows up as a difference.
TEST_F(SaveTest, SaveThenLoadGivesTheSameRecord) {
  SaveLoadSystem* s = Start();
  GameData& g = *s->Data;
  g.GrowLevelData(30);
  g.SetLevelData(0, 0, true);
  g.SetLevelData(4, 2, true);
  // A negative amount spends coins: 50 - 20 leaves 30, still a valid balance that loading must not
  // repair.
  g.AddCoin(-20);
  g.SetMusic(false);
  g.SetLevelCurrentWeponIndex(3);
  g.SetIsLoadData(true);
  g.SetTotalZombieKill(17);
  g.SetTotalZombieSpawn(21);
  g.SetHealth(2.5f);
  g.SetDayTime(0.1f);
  g.SetPlayTime(123.456f);
  g.SetHostageSpawnIndex({3, 0, 2});
  g.SetDifficultyHostageValue(2);
  g.SetDifficultyZomvbieValue(4);
  g.SetDifficultySpeedValue(1.7f);
  g.SetDifficultyHelecopterValue(-0.3f);
  // A copy by value, because the record inside the service is changed below and a reference would
  // change with it.
  DataKeeper before = g.DataKeeper();
  s->SaveData();
  // Moves the record in memory away from what was saved. Without this step the comparison would
  // pass even if LoadData did nothing.
  g.ResetSaveDataHunterMode();
  g.SetCoin(0);
  s->LoadData();
  EXPECT_EQ(g.DataKeeper(), before);
  EXPECT_EQ(g.GetHostageSpawnIndex(), (std::vector<int>{3, 0, 2}));
  EXPECT_FLOAT_EQ(g.GetDayTime(), 0.1f);
}

// One stored text and what loading it should give. The coin, music and levels fields are the
// expected results, so for a corrupt text they repeat the fresh values: 50, true and 0.
struct LoadCase {
  const char* name;
  const char* text;
  bool corrupt;
  int coin;
  bool music;
  size_t levels;
  // GoogleTest finds this by argument lookup and prints the case name in failures instead of the
  // raw bytes of the struct.
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class LoadTableTest : public SaveTest, public testing::WithParamInterface<LoadCase> {};

// Runs each text through a real load and checks the record, the log and both keys. Corrupt text
// must yield a wholly fresh record, never a mix of read and default fields.
TEST_P(LoadTableTest, ReadsByTheRecordRules) {
  const LoadCase& c = GetParam();
  // Has to be stored before Start, which is when the service reads it.
  Settings::SetString("GameData", c.text);
  SaveLoadSystem* s = Start();
  const DataKeeper& d = s->Data->DataKeeper();
  EXPECT_EQ(d.Coin, c.coin);
  EXPECT_EQ(d.isMusicOn, c.music);
  EXPECT_EQ(d.levelData.size(), c.levels);
  EXPECT_TRUE(log.Contains(std::string("Load Data: \n") + c.text));
  if (c.corrupt) {
    // Fresh record for the game, the bad text kept, one clear line.
    EXPECT_EQ(d, DataKeeper{});
    // The text is kept unchanged under the second key, so nothing of the player's record is lost
    // when the next save replaces "GameData".
    EXPECT_EQ(Settings::GetString("GameData.corrupt"), c.text);
    EXPECT_EQ(log.Count("is unreadable"), 1);
    EXPECT_EQ(log.Count("GameData.corrupt"), 1);
  } else {
    EXPECT_FALSE(Settings::HasKey("GameData.corrupt"));
    EXPECT_EQ(log.Count("is unreadable"), 0);
  }
  // Whatever was read, the stored text stays until the next save.
  EXPECT_EQ(Stored(), c.text);
}

// Unknown keys, missing keys and nulls leave defaults, and 120.0 counts as the integer 120 because
// it has no fraction. One bad field rejects the whole record: 1e39 fits a double but not a float,
// whose limit is about 3.4e38, so the valid 5 coins beside it are dropped and 50 is expected.
// 3000000000 fails likewise, being above the int limit of 2147483647. Coin balances that parse but
// lie outside 0 to 999999999 are brought to the nearer end instead. The names become test names,
// so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Records, LoadTableTest,
    testing::Values(
        LoadCase{"Empty", "", false, 50, true, 0},
        LoadCase{"EmptyObject", "{}", false, 50, true, 0},
        LoadCase{"UnknownKeysIgnored",
                 R"({"<Coin>k__BackingField":7,"gems":[1,2],"isMusicOn":false,"x":{"y":1}})", false,
                 7, false, 0},
        LoadCase{"PlainFieldNameIsNotTheBackingKey", R"({"Coin":99})", false, 50, true, 0},
        LoadCase{"OlderLayoutKeepsDefaults",
                 R"({"<levelData>k__BackingField":[{"levelStarts":[true,true,false]}],)"
                 R"("<Coin>k__BackingField":300})",
                 false, 300, true, 1},
        LoadCase{"NullKeepsDefault", R"({"<Coin>k__BackingField":null,"isMusicOn":null})", false,
                 50, true, 0},
        LoadCase{"WholeFloatForAnInteger", R"({"<Coin>k__BackingField":120.0})", false, 120, true,
                 0},
        LoadCase{"NotJson", "GameData!", true, 50, true, 0},
        LoadCase{"Truncated", R"({"<Coin>k__BackingField":80,"isMusicOn":fa)", true, 50, true, 0},
        LoadCase{"NotAnObject", "[1,2,3]", true, 50, true, 0},
        LoadCase{"StringWhereAListBelongs", R"({"<levelData>k__BackingField":"all"})", true, 50,
                 true, 0},
        LoadCase{"LevelEntryNotAnObject", R"({"<levelData>k__BackingField":[1]})", true, 50, true,
                 0},
        LoadCase{"StarNotABool",
                 R"({"<levelData>k__BackingField":[{"levelStarts":[1,0,0]}],"isMusicOn":false})",
                 true, 50, true, 0},
        LoadCase{"StringForABool", R"({"isMusicOn":"yes"})", true, 50, true, 0},
        LoadCase{"IntegerOutOfRange", R"({"<Coin>k__BackingField":3000000000})", true, 50, true, 0},
        LoadCase{"FractionForAnInteger", R"({"<Coin>k__BackingField":1.5})", true, 50, true, 0},
        LoadCase{"FloatOutOfRange", R"({"helth":1e39,"<Coin>k__BackingField":5})", true, 50, true,
                 0},
        LoadCase{"HostageIndexNotANumber", R"({"hostageSpawnIndex":[1,"2"]})", true, 50, true, 0},
        // Beyond what any number type holds: not valid JSON to the parser, never an abort.
        LoadCase{"NumberBeyondADouble", R"({"<Coin>k__BackingField":1e999,"isMusicOn":false})",
                 true, 50, true, 0},
        LoadCase{"FloatBeyondADouble", R"({"helth":-1e400})", true, 50, true, 0},
        // A balance no play can reach is repaired, the rest of the record kept.
        LoadCase{"NegativeCoinsRepaired", R"({"<Coin>k__BackingField":-100,"isMusicOn":false})",
                 false, 0, false, 0},
        LoadCase{"CoinsAtTheIntLimitRepaired", R"({"<Coin>k__BackingField":2147483647})", false,
                 999999999, true, 0}),
    [](const testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

// Play goes on from the fresh record after a bad load, so 50 + 5 = 55 is saved. That save replaces
// "GameData" but must leave the copy of the bad text alone.
TEST_F(SaveTest, CorruptTextIsKeptAfterTheFreshRecordIsSaved) {
  Settings::SetString("GameData", "{broken");
  SaveLoadSystem* s = Start();
  s->Data->AddCoin(5);
  s->SaveData();
  EXPECT_EQ(Settings::GetString("GameData.corrupt"), "{broken");
  DataKeeper stored;
  std::string error;
  ASSERT_TRUE(game::ParseDataKeeper(Stored(), stored, error)) << error;
  EXPECT_EQ(stored.Coin, 55);
}

// Nesting that would overflow the stack in any recursive walk, copy or print of the tree.
TEST_F(SaveTest, DeeplyNestedRecordIsKeptAsideNotACrash) {
  // One hundred thousand brackets opened and closed again, which is well-formed JSON. It is the
  // depth that must be refused, not the syntax.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The same nesting is tried under a list field, under an integer field and as the whole
  // document, since each position could reach different parsing code.
  for (const std::string& text : {R"({"hostageSpawnIndex":)" + deep + "}",
                                  R"({"<Coin>k__BackingField":)" + deep + "}", deep}) {
    // Ends the previous run, so that Start creates a new service and loads again.
    engine::Engine::Reset();
    // Removes the copy kept by the previous pass. Otherwise this text would go to the next
    // numbered key and the check on "GameData.corrupt" would find the earlier one.
    Settings::DeleteAll();
    log.Clear();
    Settings::SetString("GameData", text);
    SaveLoadSystem* s = Start();
    EXPECT_EQ(s->Data->DataKeeper(), DataKeeper{});
    EXPECT_EQ(log.Count("nested deeper than 64 levels"), 1);
    EXPECT_EQ(Settings::GetString("GameData.corrupt"), text);
  }
}

// What the game never writes under "GameData" is still the player's: kept, logged, not
// overwritten unseen. Put there with SQL, as another program or an old build could.
TEST_F(SaveTest, ARecordOfTheWrongStorageTypeIsKeptAside) {
  // Pairs an SQL literal to store with the words the log must use for it.
  struct Case {
    const char* sql;
    const char* kind;
  };
  const Case cases[] = {{"x'7b2201'", "BLOB of 3 bytes"},
                        {"640", "integer 640"},
                        {"1.5", "real number"},
                        {"NULL", "NULL"}};
  for (const Case& c : cases) {
    std::string dir = testing_support::MakeTempDir("ironpost-save");
    // A real file is needed here, because a second connection has to insert a value that the
    // string and integer setters would not write.
    ASSERT_TRUE(Settings::OpenFile(dir));
    std::string file = Settings::FilePath();
    {
      // The block limits the life of the raw connection, so that it is gone before the service
      // reads the store.
      testing_support::Raw raw(file);
      ASSERT_TRUE(raw.Exec(std::string("INSERT INTO settings VALUES('GameData', ") + c.sql + ")"));
    }
    engine::Engine::Reset();
    log.Clear();
    SaveLoadSystem* s = Start();
    EXPECT_EQ(s->Data->DataKeeper(), DataKeeper{}) << c.kind;
    EXPECT_EQ(log.Count("is unreadable (stored as"), 1) << c.kind;
    EXPECT_EQ(log.Count(c.kind), 1) << c.kind;
    EXPECT_EQ(log.Count("GameData.corrupt"), 1) << c.kind;
    // Saving must replace the odd value with normal text while the copy put aside stays as it was.
    s->SaveData();
    {
      testing_support::Raw raw(file);
      // SQLite's quote() returns the value as an SQL literal, so this checks the storage type as
      // well as the content: 640 must come back as a number, not as '640'. Blobs are printed with
      // upper-case hex, hence the one special case.
      EXPECT_EQ(raw.One("SELECT quote(value) FROM settings WHERE key='GameData.corrupt'"),
                std::string(c.sql) == "x'7b2201'" ? "X'7B2201'" : c.sql)
          << c.kind;
      EXPECT_EQ(raw.One("SELECT typeof(value) FROM settings WHERE key='GameData'"), "text");
    }
    // Switches the store away from the file before its folder is removed.
    Settings::UseMemory();
    std::filesystem::remove_all(dir);
  }
}

// Runs that each find a different bad record keep them all (up to the bound), newest last.
TEST_F(SaveTest, EachUnreadableRecordIsKeptNewestLast) {
  // One run of the game: the reset drops the old service but leaves the store, so copies from
  // earlier runs add up. The log is not cleared either, and a count below relies on that.
  auto run = [&](const std::string& text) {
    engine::Engine::Reset();
    Settings::SetString("GameData", text);
    Start();
  };
  for (int i = 1; i <= 3; ++i) run("{broken " + std::to_string(i));
  EXPECT_EQ(Settings::GetString("GameData.corrupt"), "{broken 1");
  EXPECT_EQ(Settings::GetString("GameData.corrupt.2"), "{broken 2");
  EXPECT_EQ(Settings::GetString("GameData.corrupt.3"), "{broken 3");
  // A run that ended before its first save finds the same text again: kept once.
  run("{broken 3");
  EXPECT_FALSE(Settings::HasKey("GameData.corrupt.4"));
  // One line comes from the run that first kept this text and one from the run that found it
  // again, so the count is two although only one copy exists.
  EXPECT_EQ(log.Count("kept it under \"GameData.corrupt.3\""), 2);
  // Past the bound the oldest goes.
  for (int i = 4; i <= 10; ++i) run("{broken " + std::to_string(i));
  // Ten different texts have been seen and the newest eight remain, moved down by two: slot 1
  // holds "{broken 3" and slot 8 holds "{broken 10".
  for (int slot = 1; slot <= SaveLoadSystem::kCorruptKept; ++slot)
    EXPECT_EQ(Settings::GetString(SaveLoadSystem::CorruptKey(slot)),
              "{broken " + std::to_string(slot + 2))
        << slot;
  EXPECT_FALSE(Settings::HasKey("GameData.corrupt.9"));
}

// Well-formed text with impossible values keeps its good parts. Star lists are brought to exactly
// three flags: [true] is padded with false, a list of four loses its last flag, and a missing,
// empty or null list becomes three times false.
TEST_F(SaveTest, OutOfDomainValuesAreRepaired) {
  Settings::SetString(
      "GameData",
      R"({"<levelData>k__BackingField":[{"levelStarts":[true]},)"
      R"({"levelStarts":[true,false,true,true]},{},{"levelStarts":[]},{"levelStarts":null}],)"
      R"("levelCurrentWeponIndex":7,"selectedLanguage":5,"<Coin>k__BackingField":12})");
  const DataKeeper& d = Start()->Data->DataKeeper();
  // Stops the test on a wrong size, because the lines below index the entries directly.
  ASSERT_EQ(d.levelData.size(), 5u);
  EXPECT_EQ(d.levelData[0].levelStarts, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(d.levelData[1].levelStarts, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(d.levelData[2].levelStarts, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(d.levelData[3].levelStarts, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(d.levelData[4].levelStarts, (std::vector<bool>{false, false, false}));
  // An index out of range goes back to 0 rather than to the nearest valid value.
  EXPECT_EQ(d.levelCurrentWeponIndex, 0);
  EXPECT_EQ(d.selectedLanguage, 0);
  EXPECT_EQ(d.Coin, 12);
  EXPECT_EQ(log.Count("Load Data: repaired"), 5);
  // A repaired record does not count as corrupt, so no copy is put aside.
  EXPECT_FALSE(Settings::HasKey("GameData.corrupt"));
}

// Only the loss of focus writes: the first save stores 50 + 25 = 75 coins, and gaining focus
// before it leaves the key absent.
TEST_F(SaveTest, LosingFocusSavesAndRegainingDoesNot) {
  SaveLoadSystem* s = Start();
  s->Data->AddCoin(25);
  engine::Engine::SendApplicationFocus(true);
  EXPECT_FALSE(Settings::HasKey("GameData"));
  EXPECT_EQ(log.Count("Save Data"), 0);
  engine::Engine::SendApplicationFocus(false);
  EXPECT_EQ(log.Count("Save Data"), 1);
  DataKeeper stored;
  std::string error;
  ASSERT_TRUE(game::ParseDataKeeper(Stored(), stored, error)) << error;
  EXPECT_EQ(stored.Coin, 75);
  // Pausing and resuming must not add another save, so the count stays at one.
  engine::Engine::SendApplicationPause(true);
  engine::Engine::SendApplicationPause(false);
  EXPECT_EQ(log.Count("Save Data"), 1);
}

// Coins added without a call to SaveData reach the store on quit: 50 + 30 = 80.
TEST_F(SaveTest, QuittingSavesCoinsNotYetSaved) {
  SaveLoadSystem* s = Start();
  s->Data->AddCoin(30);
  engine::Engine::SendApplicationQuit();
  DataKeeper stored;
  std::string error;
  ASSERT_TRUE(game::ParseDataKeeper(Stored(), stored, error)) << error;
  EXPECT_EQ(stored.Coin, 80);
}

// A service that has not loaded holds no real progress, so saving from it would replace the stored
// 900 coins. Both the direct call and the focus event must leave the text alone, and a later
// CreateInstance must still load it.
TEST_F(SaveTest, SaveBeforeTheRecordIsLoadedDoesNotOverwriteProgress) {
  const std::string saved = R"({"<Coin>k__BackingField":900})";
  Settings::SetString("GameData", saved);
  SaveLoadSystem* s = SaveLoadSystem::Instance();
  EXPECT_FALSE(s->IsLoaded());
  s->SaveData();
  engine::Engine::SendApplicationFocus(false);
  EXPECT_EQ(Stored(), saved);
  SaveLoadSystem::CreateInstance();
  EXPECT_EQ(s->Data->GetCoin(), 900);
}

// The record in memory wins over a store changed behind its back: the balance stays at 1, although
// the stored text says 2.
TEST_F(SaveTest, CreateInstanceLoadsOncePerRun) {
  SaveLoadSystem* s = Start();
  s->Data->SetCoin(1);
  Settings::SetString("GameData", R"({"<Coin>k__BackingField":2})");
  SaveLoadSystem::CreateInstance();
  EXPECT_EQ(SaveLoadSystem::Instance(), s);
  EXPECT_EQ(s->Data->GetCoin(), 1);
  EXPECT_EQ(log.Count("Load Data:"), 1);
}

// The service must exist once the first scene is loaded and load the record only once. It lives in
// the persistent scene, so changing to another scene keeps both the object and its unsaved 65
// coins.
TEST_F(SaveTest, ServiceIsCreatedAfterTheFirstSceneAndSurvivesSceneChanges) {
  Settings::SetString("GameData", R"({"<Coin>k__BackingField":64})");
  SaveLoadSystem::CreateInstanceAfterFirstScene();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
  EXPECT_EQ(log.Count("Load Data:"), 1);
  SaveLoadSystem* s = SaveLoadSystem::Instance();
  EXPECT_EQ(s->Data->GetCoin(), 64);
  EXPECT_EQ(s->gameObject()->name, "SaveLoadSystem");
  EXPECT_EQ(s->gameObject()->scene(), engine::Engine::PersistentScene());
  s->Data->AddCoin(1);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainMenu"));
  RunFrames(2);
  EXPECT_EQ(SaveLoadSystem::Instance(), s);
  EXPECT_EQ(s->Data->GetCoin(), 65);
  EXPECT_EQ(log.Count("Load Data:"), 1);
}

// The extra component removes its own object, and the reference to it then tests false. The first
// service stays the instance, so its record is not replaced.
TEST_F(SaveTest, ASecondServiceGivesWay) {
  SaveLoadSystem* s = Start();
  engine::Ref<engine::Object> other = engine::Object::Create("Copy");
  other->AddComponent<SaveLoadSystem>();
  RunFrames(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(SaveLoadSystem::Instance(), s);
}

// A reset changes only the record in memory. Until SaveData runs the store still holds the 640
// coins, and a run that ended here would find them again.
TEST_F(SaveTest, ResetDataIsNotSavedUntilTheNextSave) {
  Settings::SetString("GameData", R"({"<Coin>k__BackingField":640})");
  SaveLoadSystem* s = Start();
  s->ResetData();
  EXPECT_EQ(s->Data->GetCoin(), 50);
  EXPECT_EQ(Stored(), R"({"<Coin>k__BackingField":640})");
  s->SaveData();
  EXPECT_EQ(Stored(), FreshRecordJson(0));
}

struct ProgressCase {
  const char* name;
  int last, current;  // kAbsent: no key
  int wantLast, wantCurrent;
  int warnings;
};
// Stands for a missing key both in the inputs and in the expected results. No case uses it as a
// real level number.
constexpr int kAbsent = -999999;

class StoredProgressTest : public SaveTest, public testing::WithParamInterface<ProgressCase> {};

// Seeds the two progress keys, starts the service and checks that the repaired numbers are written
// back to the store, with one warning for each bad key.
TEST_P(StoredProgressTest, IsRepairedAtLoadWithOneWarningEach) {
  const ProgressCase& c = GetParam();
  if (c.last != kAbsent) Settings::SetInt("LastLevel", c.last);
  if (c.current != kAbsent) Settings::SetInt("CurrentLevel", c.current);
  Start();
  // Tells a missing key from a stored number, so a load that created a key on a fresh install
  // would fail.
  auto stored = [](const char* key) {
    return Settings::HasKey(key) ? Settings::GetInt(key) : kAbsent;
  };
  EXPECT_EQ(stored("LastLevel"), c.wantLast);
  EXPECT_EQ(stored("CurrentLevel"), c.wantCurrent);
  EXPECT_EQ(log.Count("is no campaign level"), c.warnings);
}

// LastLevel is brought into 1 to 31, where 31 is also the value after all levels are won. A huge
// CurrentLevel falls back to LastLevel, so 1000000000 with LastLevel 8 becomes 8, not 31. When
// both are bad, the expected 1 for CurrentLevel matches the repaired LastLevel, not the stored -5.
// Missing keys stay missing.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredProgressTest,
    testing::Values(ProgressCase{"FreshInstall", kAbsent, kAbsent, kAbsent, kAbsent, 0},
                    ProgressCase{"Playing", 8, 5, 8, 5, 0},
                    ProgressCase{"AllWon", 31, 31, 31, 31, 0},
                    ProgressCase{"NegativeLastLevel", -5, 1, 1, 1, 1},
                    ProgressCase{"ZeroLastLevel", 0, kAbsent, 1, kAbsent, 1},
                    ProgressCase{"HugeLastLevel", 2147483647, 3, 31, 3, 1},
                    ProgressCase{"HugeCurrentLevel", 8, 1000000000, 8, 8, 1},
                    ProgressCase{"NegativeCurrentLevelNoProgress", kAbsent, -3, kAbsent, 1, 1},
                    ProgressCase{"BothBroken", -5, 1000000000, 1, 1, 2}),
    [](const testing::TestParamInfo<ProgressCase>& i) { return std::string(i.param.name); });

}  // namespace
