// The saved record over a disk that fails at chosen moments (full, I/O errors), through a test
// SQLite file layer: whatever the moment, the progress saved before is never lost, the game reads
// back what it has earned since, and once the disk recovers all of it reaches the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "game/GameTypes.h"
#include "game/save/DataKeeper.h"
#include "game/save/GameData.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/StoreFiles.h"

using engine::Settings;
using game::DataKeeper;
using game::SaveLoadSystem;
using testing_support::FaultyVfs;
namespace fs = std::filesystem;

namespace {

using Op = FaultyVfs::Op;

constexpr int kSeedCoins = 300;
constexpr int kSeedLast = 4;  // levels 1-3 won

class StoreFaultTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
  void TearDown() override {
    vfs.Clear();
    Settings::UseMemory();
    for (auto& d : dirs) fs::remove_all(d);
    EngineTest::TearDown();
  }
  // A data folder with progress saved by an earlier, healthy run.
  std::string Seeded() {
    std::string dir = testing_support::MakeTempDir("ironpost-faults", true);
    dirs.push_back(dir);
    EXPECT_TRUE(Settings::OpenFile(dir));
    SaveLoadSystem* s = Start();
    s->Data->GrowLevelData(30);
    for (int l = 0; l < kSeedLast - 1; ++l) s->Data->SetLevelData(l, 0, true);
    s->Data->SetCoin(kSeedCoins);
    s->SaveData();
    Settings::SetInt("LastLevel", kSeedLast);
    Settings::Close();
    return dir;
  }
  SaveLoadSystem* Start() {
    engine::Engine::Reset();
    SaveLoadSystem::CreateInstance();
    return SaveLoadSystem::Instance();
  }
  // Four wins as the game saves them: stars and coins in the record, the next level unlocked,
  // a scene load (checkpoint) between them. Checks the game reads back each step.
  void Play(SaveLoadSystem* s) {
    for (int w = 0; w < 4; ++w) {
      int level = kSeedLast + w;
      s->Data->SetLevelData(level - 1, 0, true);
      s->Data->SetLevelData(level - 1, 1, true);
      s->Data->AddCoin(25);
      s->SaveData();
      Settings::SetInt("LastLevel", level + 1);
      Settings::SetInt("CurrentLevel", level + 1);
      if (w % 2) Settings::Checkpoint();
      ASSERT_EQ(Settings::GetInt("LastLevel"), level + 1);
      DataKeeper read;
      std::string error;
      ASSERT_TRUE(game::ParseDataKeeper(Settings::GetString("GameData"), read, error)) << error;
      ASSERT_EQ(read, s->Data->DataKeeper()) << "the game does not read back what it saved";
    }
  }
  // What a later healthy run finds: integrity, the record, LastLevel.
  struct OnDisk {
    std::string integrity;
    bool readable = false;
    DataKeeper record;
    int last = 0;
  };
  OnDisk Read(const std::string& dir) {
    OnDisk d;
    testing_support::Raw raw((fs::path(dir) / Settings::kFileName).string());
    d.integrity = raw.One("PRAGMA integrity_check");
    std::string error;
    d.readable = game::ParseDataKeeper(raw.One("SELECT value FROM settings WHERE key='GameData'"),
                                       d.record, error);
    std::string last = raw.One("SELECT value FROM settings WHERE key='LastLevel'");
    d.last = last.front() == '<' ? 0 : std::stoi(last);
    return d;
  }
  // Nothing saved before this run is missing.
  void ExpectSeedKept(const OnDisk& d, const std::string& where) {
    EXPECT_EQ(d.integrity, "ok") << where;
    ASSERT_TRUE(d.readable) << where;
    EXPECT_GE(d.last, kSeedLast) << where;
    EXPECT_GE(d.record.Coin, kSeedCoins) << where;
    ASSERT_GE(d.record.levelData.size(), 30u) << where;
    for (int l = 0; l < kSeedLast - 1; ++l)
      EXPECT_TRUE(d.record.levelData[static_cast<size_t>(l)].levelStarts[0]) << where;
  }

  FaultyVfs vfs;
  std::vector<std::string> dirs;
};

TEST_F(StoreFaultTest, ADiskFailingAtAnyMomentLosesNoSavedProgress) {
  // A healthy session first, to count its writes: every one of them can be the one that fails.
  int before = vfs.Calls(Op::Write);
  Settings::OpenFile(Seeded());
  Play(Start());
  Settings::Close();
  const int writes = vfs.Calls(Op::Write) - before;
  ASSERT_GT(writes, 10);
  struct Mode {
    const char* name;
    int error;
    int count;      // failing calls; -1: until the end of the run
    bool recovers;  // cleared before the run ends
  };
  const Mode modes[] = {{"full until the end", SQLITE_FULL, -1, false},
                        {"full, freed before the end", SQLITE_FULL, -1, true},
                        {"I/O errors until the end", SQLITE_IOERR_WRITE, -1, false},
                        {"a burst of three I/O errors", SQLITE_IOERR_WRITE, 3, true}};
  int runs = 0;
  for (const Mode& m : modes) {
    for (int at = 0; at <= writes; ++at) {
      std::string where = std::string(m.name) + ", from write " + std::to_string(at);
      std::string dir = Seeded();
      log.Clear();
      vfs.Fail({Op::Write, m.error, FaultyVfs::File::Any, at, m.count});
      Settings::OpenFile(dir);
      SaveLoadSystem* s = Start();
      // What was saved is what the game starts from.
      ASSERT_EQ(s->Data->GetCoin(), kSeedCoins) << where;
      ASSERT_EQ(Settings::GetInt("LastLevel"), kSeedLast) << where;
      Play(s);
      if (HasFatalFailure()) return;
      DataKeeper played = s->Data->DataKeeper();
      if (m.recovers) vfs.Clear();
      Settings::Close();
      vfs.Clear();
      EXPECT_EQ(log.Count("corrupt"), 0) << where;
      OnDisk d = Read(dir);
      ExpectSeedKept(d, where);
      if (m.recovers) {
        EXPECT_EQ(d.record, played) << where;
        EXPECT_EQ(d.last, kSeedLast + 4) << where;
      }
      ++runs;
    }
  }
  EXPECT_EQ(runs, 4 * (writes + 1));
  RecordProperty("faulty_runs", runs);
}

// fsync failing (the first write of a fresh log syncs its header): writes wait in memory until
// the disk syncs again, and the seeded progress is never touched meanwhile.
TEST_F(StoreFaultTest, AFailingSyncLosesNothing) {
  for (bool recovers : {true, false}) {
    std::string dir = Seeded();
    vfs.Fail({Op::Sync, SQLITE_IOERR_FSYNC});
    Settings::OpenFile(dir);
    SaveLoadSystem* s = Start();
    Play(s);
    DataKeeper played = s->Data->DataKeeper();
    if (recovers) vfs.Clear();
    Settings::Close();
    vfs.Clear();
    OnDisk d = Read(dir);
    ExpectSeedKept(d, recovers ? "sync recovers" : "sync keeps failing");
    if (recovers) {
      EXPECT_EQ(d.record, played);
    }
  }
}

// A store the disk will not even let us read: played in memory, never written over.
TEST_F(StoreFaultTest, AStoreThatCannotBeReadIsNeverOverwritten) {
  std::string dir = Seeded();
  vfs.Fail({Op::Read, SQLITE_IOERR_READ, FaultyVfs::File::Main});
  Settings::OpenFile(dir);
  SaveLoadSystem* s = Start();
  EXPECT_EQ(s->Data->GetCoin(), 50);
  Play(s);
  Settings::Close();
  vfs.Clear();
  OnDisk d = Read(dir);
  ExpectSeedKept(d, "unreadable");
  EXPECT_EQ(d.record.Coin, kSeedCoins);
  EXPECT_EQ(d.last, kSeedLast);
}

// The store opened well, but the record's own read fails: a fresh record is played and never
// saved over the stored one.
TEST_F(StoreFaultTest, ARecordThatCannotBeReadIsNotSavedOver) {
  std::string dir = Seeded();
  ASSERT_TRUE(Settings::OpenFile(dir));
  {
    // Another writer changes the file, so the next read must go to the disk, not the cache.
    testing_support::Raw other((fs::path(dir) / Settings::kFileName).string());
    ASSERT_TRUE(other.Exec("INSERT INTO settings VALUES('elsewhere', 1)"));
  }
  vfs.Fail({Op::Read, SQLITE_IOERR_READ, FaultyVfs::File::Any});
  SaveLoadSystem* s = Start();
  vfs.Clear();
  EXPECT_EQ(s->Data->GetCoin(), 50);
  EXPECT_EQ(log.Count("could not be read from the store"), 1);
  s->Data->AddCoin(5);
  s->SaveData();
  s->SaveData();
  EXPECT_EQ(log.Count("Save Data skipped"), 1);
  Settings::Close();
  OnDisk d = Read(dir);
  ExpectSeedKept(d, "record unreadable");
  EXPECT_EQ(d.record.Coin, kSeedCoins);
}

}  // namespace
