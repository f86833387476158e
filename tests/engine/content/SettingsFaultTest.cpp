// The settings store over a disk that fails: full, I/O errors, files that cannot be opened. What
// the store already holds is never moved aside or overwritten for it; what the disk refuses is
// kept in memory, seen by reads, and written once the disk takes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/StoreFiles.h"

using engine::Settings;
using testing_support::FaultyVfs;
using testing_support::Raw;
namespace fs = std::filesystem;

namespace {

using Op = FaultyVfs::Op;
using File = FaultyVfs::File;

class SettingsFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    dir = testing_support::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    file = (fs::path(dir) / Settings::kFileName).string();
  }
  void TearDown() override {
    vfs.Clear();
    Settings::UseMemory();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A store with progress in it, closed cleanly as a finished run leaves it.
  void Seed() {
    ASSERT_TRUE(Settings::OpenFile(dir));
    Settings::SetInt("coins", 640);
    Settings::SetInt("LastLevel", 7);
    Settings::SetString("GameData", R"({"<Coin>k__BackingField":640})");
    Settings::Close();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
  }
  bool AnythingMovedAside() const {
    for (auto& n : Files())
      if (n.find(".corrupt-") != std::string::npos) return true;
    return false;
  }
  // What a later, healthy run finds.
  std::string OnDisk(const std::string& key) {
    Raw raw(file);
    return raw.One("SELECT value FROM settings WHERE key=?1", key);
  }
  std::string Integrity() {
    Raw raw(file);
    return raw.One("PRAGMA integrity_check");
  }

  FaultyVfs vfs;
  std::string dir, file;
  engine::LogCapture log;
};

struct OpenFault {
  const char* name;
  FaultyVfs::Rule rule;
  bool readable;  // whether the saved values can still be read at all
};

void PrintTo(const OpenFault& f, std::ostream* os) { *os << f.name; }

class SettingsOpenFaultTest : public SettingsFaultTest,
                              public ::testing::WithParamInterface<OpenFault> {};

TEST_P(SettingsOpenFaultTest, KeepsTheStoreAndPlaysOnWithItsValues) {
  Seed();
  log.Clear();
  vfs.Fail(GetParam().rule);
  Settings::OpenFile(dir);
  EXPECT_FALSE(AnythingMovedAside()) << "a healthy store was moved aside";
  EXPECT_EQ(log.Count("corrupt"), 0);
  if (GetParam().readable) {
    EXPECT_EQ(Settings::GetInt("coins"), 640) << "the saved progress is not visible";
    EXPECT_EQ(Settings::GetInt("LastLevel"), 7);
  }
  // The game goes on: what it writes now, it reads back.
  Settings::SetInt("coins", 700);
  Settings::SetInt("LastLevel", 8);
  EXPECT_EQ(Settings::GetInt("coins"), 700);
  EXPECT_EQ(Settings::GetInt("LastLevel"), 8);
  // One line says what happened (at the open or at the first refused write), not one per write.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(file), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(log.Count("corrupt"), 0) << log.Lines()[0];

  // The disk recovers before the run ends: the changes reach the file, nothing older is lost.
  vfs.Clear();
  Settings::Checkpoint();
  Settings::Close();
  EXPECT_EQ(Integrity(), "ok");
  EXPECT_EQ(OnDisk("GameData"), R"({"<Coin>k__BackingField":640})");
  if (GetParam().readable) {
    EXPECT_EQ(OnDisk("coins"), "700");
    EXPECT_EQ(OnDisk("LastLevel"), "8");
  } else {
    // What could not be read is never written over.
    EXPECT_EQ(OnDisk("coins"), "640");
    EXPECT_EQ(OnDisk("LastLevel"), "7");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Disks, SettingsOpenFaultTest,
    ::testing::Values(
        // What a nearly full disk does first: the WAL's shared memory file cannot grow.
        OpenFault{"SharedMemoryCannotGrow", {Op::ShmMap, SQLITE_IOERR_SHMSIZE}, true},
        OpenFault{"SharedMemoryFull", {Op::ShmMap, SQLITE_FULL}, true},
        OpenFault{"LogCannotBeOpened", {Op::Open, SQLITE_CANTOPEN, File::Wal}, true},
        OpenFault{"DiskFull", {Op::Write, SQLITE_FULL}, true},
        OpenFault{"WritesFail", {Op::Write, SQLITE_IOERR_WRITE}, true},
        OpenFault{"ReadsFail", {Op::Read, SQLITE_IOERR_READ, File::Main}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteFault {
  const char* name;
  int error;
};

class SettingsWriteFaultTest : public SettingsFaultTest,
                               public ::testing::WithParamInterface<WriteFault> {};

TEST_P(SettingsWriteFaultTest, RefusedWritesAreKeptAndWrittenLater) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("a", 1);
  Settings::SetInt("keep", 5);
  vfs.Fail({Op::Write, GetParam().error});
  Settings::SetInt("b", 2);
  Settings::SetString("c", "three");
  Settings::DeleteKey("a");
  Settings::SetInt("b", 22);
  EXPECT_GT(vfs.Failures(), 0);
  // Reads see every change; the file does not have them yet.
  EXPECT_FALSE(Settings::HasKey("a"));
  EXPECT_EQ(Settings::GetInt("b"), 22);
  EXPECT_EQ(Settings::GetString("c"), "three");
  EXPECT_EQ(Settings::GetInt("keep"), 5);
  EXPECT_EQ(Settings::PendingWrites(), 3);
  EXPECT_EQ(OnDisk("a"), "1");
  EXPECT_EQ(OnDisk("b"), "<none>");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("kept in memory"), std::string::npos) << log.Lines()[0];
  // Still failing: a checkpoint retries, and the changes stay.
  Settings::Checkpoint();
  EXPECT_EQ(Settings::PendingWrites(), 3);
  EXPECT_EQ(log.Lines().size(), 1u);

  vfs.Clear();
  Settings::Checkpoint();
  EXPECT_EQ(Settings::PendingWrites(), 0);
  EXPECT_TRUE(log.Contains("takes writes again; 3 held changes written"));
  EXPECT_EQ(OnDisk("a"), "<none>");
  EXPECT_EQ(OnDisk("b"), "22");
  EXPECT_EQ(OnDisk("c"), "three");
  EXPECT_EQ(OnDisk("keep"), "5");
  // Writes go straight to the file again.
  Settings::SetInt("d", 4);
  EXPECT_EQ(OnDisk("d"), "4");
  EXPECT_EQ(Integrity(), "ok");
}

TEST_P(SettingsWriteFaultTest, ClosingOnAFailingDiskLosesOnlyWhatItCouldNotWrite) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("coins", 100);
  vfs.Fail({Op::Write, GetParam().error});
  Settings::SetInt("coins", 150);
  Settings::DeleteAll();
  EXPECT_FALSE(Settings::HasKey("coins"));
  Settings::SetInt("after", 1);
  Settings::Close();
  EXPECT_TRUE(log.Contains("2 changes could not be written to " + file));
  vfs.Clear();
  EXPECT_EQ(Integrity(), "ok");
  EXPECT_EQ(OnDisk("coins"), "100");
  EXPECT_EQ(OnDisk("after"), "<none>");
}

INSTANTIATE_TEST_SUITE_P(Errors, SettingsWriteFaultTest,
                         ::testing::Values(WriteFault{"Full", SQLITE_FULL},
                                           WriteFault{"IoError", SQLITE_IOERR_WRITE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFaultTest, AFirstRunThatCannotMakeTheFileMakesItLater) {
  vfs.Fail({Op::Open, SQLITE_CANTOPEN, File::Main});
  EXPECT_FALSE(Settings::OpenFile(dir));
  EXPECT_EQ(log.Count("written once it can be made"), 1);
  Settings::SetInt("LastLevel", 2);
  EXPECT_EQ(Settings::GetInt("LastLevel"), 2);
  EXPECT_EQ(Settings::FilePath(), file);
  vfs.Clear();
  Settings::Checkpoint();
  EXPECT_EQ(Settings::PendingWrites(), 0);
  EXPECT_EQ(OnDisk("LastLevel"), "2");
}

TEST_F(SettingsFaultTest, AFailingCheckpointKeepsEverythingInTheLog) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("coins", 9);
  vfs.Fail({Op::Sync, SQLITE_IOERR_FSYNC});
  Settings::Checkpoint();
  Settings::Checkpoint();
  EXPECT_EQ(log.Count("checkpoint"), 1);
  Settings::SetInt("coins", 10);
  EXPECT_EQ(Settings::GetInt("coins"), 10);
  vfs.Clear();
  Settings::Close();
  EXPECT_EQ(OnDisk("coins"), "10");
}

}  // namespace
