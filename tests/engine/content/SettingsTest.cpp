// The settings store: the same behaviour on every backend, then what only the file store does
// (column types, WAL and checkpoints, a second process, corrupt and unreachable files).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/content/Settings.h"
#include "engine/content/SettingsSqlite.h"
#include "engine/core/Log.h"
#include "tests/support/StoreFiles.h"

// The C library's environment table, which SpawnChild copies for the child; POSIX leaves its
// declaration to the program.
extern char** environ;

using engine::Settings;
namespace fs = std::filesystem;
using testing_support::MakeTempDir;
using testing_support::Raw;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Non-ASCII bytes used as both a key and a value: they must come back byte for byte, also in
// another process. It stands above g_childMode because globals in one file are initialised top to
// bottom, and RunChild compares against it while g_childMode is still being set.
const std::string kFarsi = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd8\xaf\xd9\x86\xdb\x8c\xd8\xa7";

// --- the child half of the restart test: this process does only that and exits ---

int RunChild(const std::string& dir) {
  // Each failed check returns its own code from 10 to 14, which reaches the parent as SpawnChild's
  // result; 0 is kept for success. The values mirror ValuesSurviveAProcessRestart, so a change
  // there needs the same change here.
  engine::Log::SetConsole(false);
  if (!Settings::OpenFile(dir)) return 10;
  if (Settings::GetInt("coins") != 1234) return 11;
  if (Settings::GetString("name") != kFarsi) return 12;
  if (Settings::HasKey("deleted")) return 13;
  if (Settings::GetInt("negative", 0) != INT_MIN) return 14;
  Settings::SetInt("child.level", 7);
  Settings::SetString("child.note", "from the child");
  Settings::DeleteKey("parent.only");
  Settings::SetInt("coins", 99);
  // Gone without closing, as a killed game would be: the writes must already be on disk.
  _exit(0);
}

// Runs before main, while globals are initialised, so a process started with the variable set does
// not reach the test runner. On success RunChild exits by itself; a failed check returns here and
// its code becomes the exit status. In a normal run the variable is unset and this is just 0.
const int g_childMode = [] {
  const char* dir = std::getenv("IRONPOST_SETTINGS_CHILD");
  if (dir) _exit(RunChild(dir));
  return 0;
}();

// Starts this same executable again with one more environment variable and waits for it. Returns
// the child's exit code, -1 when it could not be started and -2 when a signal ended it, so a
// non-zero result is a failure.
int SpawnChild(const std::string& dir) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("IRONPOST_SETTINGS_CHILD=" + dir);
  // The pointers are taken once env has its final size: a later push_back could move the strings
  // and leave them dangling. The list must end in a null.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = fs::read_symlink("/proc/self/exe").string();
  char* argv[] = {exe.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// --- fixtures ---

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    dir = MakeTempDir();
    // Stops here on an empty dir: joined with the file name it would give a relative path, and the
    // store would land in the working directory.
    ASSERT_FALSE(dir.empty());
    file = (fs::path(dir) / Settings::kFileName).string();
  }
  void TearDown() override {
    // Settings is static, so without this the next test would start with this test's store, and
    // the file would still be open while its directory is removed.
    Settings::UseMemory();
    std::error_code ec;
    // A test that stopped while the directory was read-only would leave remove_all unable to
    // delete its entries. The error code keeps a failure here from throwing.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // Names of the stores moved aside, without the -wal, -shm and -journal files that belong to
  // them, so the size is the number of stores. Sorted because directory iteration has no fixed
  // order.
  std::vector<std::string> Aside() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
      if (auto n = e.path().filename().string(); n.find(".corrupt-") != std::string::npos &&
                                                 !n.ends_with("-wal") && !n.ends_with("-shm") &&
                                                 !n.ends_with("-journal"))
        out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string dir, file;
  engine::LogCapture log;
};

// Every backend keeps the same typed contract.
enum class Backend { Memory, File, Map };
// GoogleTest finds this by argument-dependent lookup, so failures print the backend's name and not
// a raw number.
void PrintTo(Backend b, std::ostream* os) {
  *os << (b == Backend::Memory ? "Memory" : b == Backend::File ? "File" : "Map");
}

// Runs the contract tests once per backend. They go through the static Settings calls, so a
// backend that behaves differently fails under its own name.
class SettingsContractTest : public SettingsTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    // The base fixture has to run first because the file backend opens in dir.
    SettingsTest::SetUp();
    switch (GetParam()) {
      case Backend::Memory:
        Settings::UseMemory();
        break;
      case Backend::File:
        ASSERT_TRUE(Settings::OpenFile(dir));
        break;
      case Backend::Map:
        Settings::SetBackend(engine::NewMapSettings());
        break;
    }
  }
};

TEST_P(SettingsContractTest, IntsRoundTrip) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"zero", 0}, {"one", 1}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
  for (auto& [k, v] : cases) Settings::SetInt(k, v);
  // 42 is not among the values, so a missing key cannot pass for a stored one; with a default of
  // 0, a lost "zero" would go unnoticed.
  for (auto& [k, v] : cases) EXPECT_EQ(Settings::GetInt(k, 42), v) << k;
  Settings::SetInt("one", 5);  // overwrite
  EXPECT_EQ(Settings::GetInt("one"), 5);
}

TEST_P(SettingsContractTest, TextsRoundTrip) {
  // The nul entry gives its length, 3, because a string made from the bare literal would stop
  // after the first letter. A backend that handled text as C strings would return one byte instead
  // of three.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"plain", "hello"},
      {"farsi", kFarsi},
      {"quotes", "it's \"quoted\"; DROP TABLE settings; --"},
      {"nul", std::string("a\0b", 3)},
      {"large", std::string(3000, 'x') + "end"},
  };
  for (auto& [k, v] : cases) Settings::SetString(k, v);
  for (auto& [k, v] : cases) EXPECT_EQ(Settings::GetString(k, "default"), v) << k;
  EXPECT_TRUE(Settings::HasKey("empty"));  // an empty text is still a value
}

TEST_P(SettingsContractTest, KeysAreData) {
  // Keys go in as bound parameters: none of these may reach the SQL.
  const std::vector<std::string> keys = {
      "", "'", "a'); DELETE FROM settings; --", "k\"ey", kFarsi, "%", "a b", "?1"};
  // The values run from 100 to 107 by position, so two keys folded into one show as a wrong number
  // and a lost key as -1.
  for (size_t i = 0; i < keys.size(); ++i) Settings::SetInt(keys[i], static_cast<int>(i) + 100);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(Settings::GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key " << keys[i];
  // One of the keys begins with a and a quote. Pasted into SQL, the quote would have ended the
  // text there and stored the row under a.
  EXPECT_FALSE(Settings::HasKey("a"));
}

TEST_P(SettingsContractTest, MissingKeysGiveTheDefault) {
  EXPECT_EQ(Settings::GetInt("missing"), 0);
  EXPECT_EQ(Settings::GetInt("missing", -7), -7);
  EXPECT_EQ(Settings::GetString("missing"), "");
  EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(Settings::HasKey("missing"));
}

TEST_P(SettingsContractTest, ReadingTheOtherTypeGivesTheDefault) {
  // A value keeps the type it was written with and is not converted on reading: 3 does not become
  // the text "3". HasKey goes by the key alone, whatever the type.
  Settings::SetInt("n", 3);
  Settings::SetString("s", "12");
  EXPECT_EQ(Settings::GetString("n", "def"), "def");
  EXPECT_EQ(Settings::GetInt("s", -1), -1);  // "12" is a text, not a number
  EXPECT_TRUE(Settings::HasKey("n"));
  EXPECT_TRUE(Settings::HasKey("s"));
  // Writing the other type replaces the value and its type.
  Settings::SetString("n", "now text");
  EXPECT_EQ(Settings::GetInt("n", -1), -1);
  EXPECT_EQ(Settings::GetString("n"), "now text");
  Settings::SetInt("s", 8);
  EXPECT_EQ(Settings::GetInt("s"), 8);
  EXPECT_EQ(Settings::GetString("s", "def"), "def");
}

TEST_P(SettingsContractTest, DeleteKeyAndDeleteAll) {
  Settings::SetInt("a", 1);
  Settings::SetString("b", "two");
  Settings::SetInt("c", 3);
  Settings::DeleteKey("b");
  // Deleting an absent key is an ordinary no-op; the last line of the test wants no failure logged
  // for it.
  Settings::DeleteKey("never-there");
  EXPECT_FALSE(Settings::HasKey("b"));
  EXPECT_EQ(Settings::GetString("b", "gone"), "gone");
  EXPECT_EQ(Settings::GetInt("a"), 1);
  EXPECT_EQ(Settings::GetInt("c"), 3);
  Settings::DeleteAll();
  EXPECT_FALSE(Settings::HasKey("a"));
  EXPECT_FALSE(Settings::HasKey("c"));
  Settings::SetInt("a", 4);  // still usable after clearing
  EXPECT_EQ(Settings::GetInt("a"), 4);
  EXPECT_FALSE(log.Contains("failed"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsContractTest,
                         ::testing::Values(Backend::Memory, Backend::File, Backend::Map),
                         [](const auto& info) {
                           // The text becomes part of the test's name, which GoogleTest limits to
                           // letters, digits and underscores.
                           switch (info.param) {
                             case Backend::Memory:
                               return std::string("Memory");
                             case Backend::File:
                               return std::string("File");
                             default:
                               return std::string("Map");
                           }
                         });

// --- the file store ---

TEST_F(SettingsTest, OpenFileCreatesTheDirectoryAndTheTable) {
  // Three levels below dir, none of which exist yet, so OpenFile has to make the whole chain.
  std::string nested = dir + "/a/b/ironpost";
  ASSERT_TRUE(Settings::OpenFile(nested));
  EXPECT_EQ(Settings::FilePath(), nested + "/settings.sqlite3");
  Settings::SetInt("x", 1);
  // Opened beside the running store. WAL mode is recorded in the database file, so a second
  // connection reports it too.
  Raw raw(nested + "/settings.sqlite3");
  EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
  // SQLite keeps the text of the CREATE statement, so this pins the exact layout. value has no
  // declared type and hence no affinity: integers and texts stay what they were bound as.
  EXPECT_EQ(raw.One("SELECT sql FROM sqlite_master WHERE name='settings'"),
            "CREATE TABLE settings(key TEXT PRIMARY KEY, value)");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, ValuesAreStoredWithTheirSqliteTypes) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("level", 12);
  Settings::SetString("name", kFarsi);
  Settings::SetString("digits", "34");
  // A second connection sees them at once: every write is its own committed transaction.
  Raw raw(file);
  const char* q = "SELECT typeof(value) FROM settings WHERE key=?1";
  EXPECT_EQ(raw.One(q, "level"), "integer");
  EXPECT_EQ(raw.One(q, "name"), "text");
  // "34" looks like a number but must stay a text; a numeric affinity would have turned it into an
  // integer.
  EXPECT_EQ(raw.One(q, "digits"), "text");
  EXPECT_EQ(raw.One("SELECT value FROM settings WHERE key=?1", "name"), kFarsi);
  Settings::SetInt("digits", 34);
  EXPECT_EQ(raw.One(q, "digits"), "integer");
}

TEST_F(SettingsTest, ForeignValuesReadAsTheDefault) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  {
    Raw raw(file);
    ASSERT_TRUE(
        raw.Exec("INSERT INTO settings VALUES('real', 1.5), ('blob', x'0102'), ('null', NULL),"
                 "('huge', 9000000000), ('small', -9000000000), ('ok', 5)"));
  }
  // 9000000000 is a valid SQLite integer but lies beyond int, whose largest value is 2147483647.
  // It reads as the default and is neither clipped nor wrapped. HasKey goes by the row, so even a
  // NULL counts as present.
  for (const char* k : {"real", "blob", "null", "huge", "small"}) {
    EXPECT_EQ(Settings::GetInt(k, -3), -3) << k;
    EXPECT_EQ(Settings::GetString(k, "d"), "d") << k;
    EXPECT_TRUE(Settings::HasKey(k)) << k;
  }
  EXPECT_EQ(Settings::GetInt("ok"), 5);
}

TEST_F(SettingsTest, CheckpointMovesTheLogIntoTheDatabase) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  // Written before the loop, so an automatic checkpoint during it would carry this row into the
  // main file. Each later write is a commit of at least one page, and 1500 of them pass the
  // 1000-page mark.
  Settings::SetInt("marker", 1);
  // More writes than SQLite's default automatic checkpoint (1000 pages) would allow.
  for (int i = 0; i < 1500; ++i)
    Settings::SetString("k" + std::to_string(i % 50), std::string(100, 'a' + i % 26));
  // immutable=1 reads the database file alone, ignoring the WAL.
  std::string mainOnly = "file:" + file + "?immutable=1";
  const char* q = "SELECT value FROM settings WHERE key='marker'";
  {
    // Expecting anything but 1 covers a missing row as well as a missing table, since the table
    // itself may still be in the log alone.
    Raw raw(mainOnly);
    EXPECT_NE(raw.One(q), "1") << "an automatic checkpoint ran";
  }
  EXPECT_GT(fs::file_size(file + "-wal"), 0u);
  Settings::Checkpoint();
  {
    // Needs a new connection: with immutable=1 SQLite assumes that the file does not change and
    // may answer from pages it has already read.
    Raw raw(mainOnly);
    EXPECT_EQ(raw.One(q), "1");
  }
  EXPECT_EQ(Settings::GetInt("marker"), 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, CloseLeavesOneCompleteFile) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetString("name", "kept");
  Settings::Close();
  EXPECT_EQ(Settings::FilePath(), "");
  // SQLite deletes the log when the last connection closes cleanly, so a leftover would mean that
  // Close had left something open.
  EXPECT_FALSE(fs::exists(file + "-wal"));
  Raw raw("file:" + file + "?immutable=1");
  EXPECT_EQ(raw.One("SELECT value FROM settings WHERE key='name'"), "kept");
  // Later writes go to memory, not to the closed file.
  Settings::SetInt("after", 1);
  EXPECT_EQ(raw.One("SELECT count(*) FROM settings WHERE key='after'"), "0");
}

TEST_F(SettingsTest, ValuesSurviveAProcessRestart) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("coins", 1234);
  Settings::SetString("name", kFarsi);
  Settings::SetInt("negative", INT_MIN);
  // Written and then deleted, so the child can check that the key does not come back.
  Settings::SetInt("deleted", 1);
  Settings::DeleteKey("deleted");
  Settings::SetString("parent.only", "bye");
  Settings::Close();

  // The child checks these, writes its own and dies without closing.
  ASSERT_EQ(SpawnChild(dir), 0) << "the child found different values (see RunChild)";

  ASSERT_TRUE(Settings::OpenFile(dir));
  EXPECT_EQ(Settings::GetInt("child.level"), 7);
  EXPECT_EQ(Settings::GetString("child.note"), "from the child");
  EXPECT_EQ(Settings::GetInt("coins"), 99);
  EXPECT_EQ(Settings::GetString("name"), kFarsi);
  EXPECT_FALSE(Settings::HasKey("parent.only"));
  // SQLite recovers the log of a killed process as normal work, so nothing is reported. front() is
  // evaluated only when the check fails, so an empty list is not touched.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(SettingsTest, ReopeningInTheSameProcessKeepsValues) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("a", 1);
  ASSERT_TRUE(Settings::OpenFile(dir));  // reopening the open file
  EXPECT_EQ(Settings::GetInt("a"), 1);
  // The memory store starts empty and does not take over the file's values; the file still has
  // them for the next open.
  Settings::UseMemory();
  EXPECT_FALSE(Settings::HasKey("a"));
  ASSERT_TRUE(Settings::OpenFile(dir));
  EXPECT_EQ(Settings::GetInt("a"), 1);
}

TEST_F(SettingsTest, ADatabaseWithoutTheTableGetsItAndKeepsTheRest) {
  {
    // A readable database without a settings table counts as incomplete, not as corrupt: the table
    // is added in place and foreign tables stay.
    Raw raw(file);
    ASSERT_TRUE(raw.Exec("CREATE TABLE other(x); INSERT INTO other VALUES(42)"));
  }
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("a", 1);
  EXPECT_EQ(Settings::GetInt("a"), 1);
  EXPECT_TRUE(Aside().empty());
  EXPECT_TRUE(log.Lines().empty());
  Raw raw(file);
  EXPECT_EQ(raw.One("SELECT x FROM other"), "42");
}

// Makes a bad store in dir; returns the bytes the file should still have once moved aside.
struct BadStore {
  const char* name;
  std::function<void(const std::string& file)> make;
  // Adds -wal and -shm files beside the store, which must move together with it.
  bool withSideFiles;
};

// Builds a real settings database and returns its bytes for the caller to damage. 60 rows of
// 200-byte values come to at least 12000 bytes, so they spread over more than ten pages.
std::string ValidDatabase(const std::string& path, int rows) {
  {
    Raw raw(path);
    // The page size has to be set while the database is still empty, so it precedes the table.
    // DamagedPages relies on the 1024.
    raw.Exec("PRAGMA page_size=1024; CREATE TABLE settings(key TEXT PRIMARY KEY, value)");
    raw.Exec("BEGIN");
    for (int i = 0; i < rows; ++i)
      raw.Exec("INSERT INTO settings VALUES('key" + std::to_string(i) + "', '" +
               std::string(200, 'v') + "')");
    raw.Exec("COMMIT");
  }
  return ReadAll(path);
}

void PrintTo(const BadStore& b, std::ostream* os) { *os << b.name; }

class SettingsCorruptTest : public SettingsTest, public ::testing::WithParamInterface<BadStore> {};

TEST_P(SettingsCorruptTest, IsMovedAsideAndAFreshStoreWorks) {
  GetParam().make(file);
  if (GetParam().withSideFiles) {
    WriteAll(file + "-wal", "not a wal");
    WriteAll(file + "-shm", "not a shm");
  }
  // Taken after make and before OpenFile, as the reference for what the moved file must still
  // contain.
  std::string before = ReadAll(file);
  ASSERT_FALSE(before.empty());

  ASSERT_TRUE(Settings::OpenFile(dir));
  EXPECT_EQ(Settings::FilePath(), file);
  Settings::SetInt("fresh", 5);
  EXPECT_EQ(Settings::GetInt("fresh"), 5);
  // ValidDatabase writes a key1, so finding it here would mean that rows of the bad store had been
  // carried over.
  EXPECT_FALSE(Settings::HasKey("key1"));

  // One clear line naming both files.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(file), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos) << log.Lines()[0];

  auto aside = Aside();
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(log.Lines()[0].find(aside[0]), std::string::npos);
  // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
  EXPECT_TRUE(ReadAll(fs::path(dir) / aside[0]) == before) << "the bad file was changed";
  if (GetParam().withSideFiles) {
    EXPECT_EQ(aside.size(), 1u);
    // The side files take the new base name too. Left behind, they would sit beside the fresh
    // store under the names SQLite uses for its own log.
    EXPECT_EQ(ReadAll(fs::path(dir) / (aside[0] + "-wal")), "not a wal");
    EXPECT_EQ(ReadAll(fs::path(dir) / (aside[0] + "-shm")), "not a shm");
  }

  // The fresh store persists like any other.
  Settings::Close();
  ASSERT_TRUE(Settings::OpenFile(dir));
  EXPECT_EQ(Settings::GetInt("fresh"), 5);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// The first five are broken as SQLite files; the last three are valid databases whose settings
// object has the wrong shape. Both kinds must end in the same recovery.
const BadStore kBadStores[] = {
    {"Garbage", [](const std::string& f) { WriteAll(f, std::string(5000, '\x5a') + "junk"); },
     false},
    {"GarbageWithLogFiles", [](const std::string& f) { WriteAll(f, "this is not SQLite at all"); },
     true},
    {"HeaderOnly",
     [](const std::string& f) { WriteAll(f, std::string("SQLite format 3\0", 16) + "xx"); }, false},
    {"DamagedPages",
     [](const std::string& f) {
       // The first page stays intact, so the file still looks like SQLite and the damage shows
       // when later pages are read. The loop starts at 1024, the page size ValidDatabase sets; the
       // noise runs 3, 10, 17 and so on.
       std::string bytes = ValidDatabase(f, 60);
       // Overwrite the pages after the first with noise, keeping the header.
       for (size_t i = 1024; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
       WriteAll(f, bytes);
     },
     false},
    {"TruncatedDatabase",
     [](const std::string& f) {
       std::string bytes = ValidDatabase(f, 60);
       // The header still records the full page count, which the halved file no longer has.
       WriteAll(f, bytes.substr(0, bytes.size() / 2));
     },
     false},
    {"WrongTableLayout",
     [](const std::string& f) {
       Raw raw(f);
       raw.Exec(
           "CREATE TABLE settings(id INTEGER PRIMARY KEY, k, v); INSERT INTO settings "
           "VALUES(1, 'a', 'b')");
     },
     false},
    {"TypedValueColumn",
     [](const std::string& f) {
       Raw raw(f);
       // Declared TEXT, the column would turn an integer 5 into the text "5", and typed reads
       // would fail.
       raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT)");
     },
     false},
    {"SettingsIsAView",
     [](const std::string& f) {
       Raw raw(f);
       // The column names fit, but a plain view does not accept inserts.
       raw.Exec("CREATE TABLE t(key, value); CREATE VIEW settings AS SELECT * FROM t");
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(BadFiles, SettingsCorruptTest, ::testing::ValuesIn(kBadStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TwoRecoveriesInOneSecondKeepBothFiles) {
  WriteAll(file, "bad one");
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::Close();
  WriteAll(file, "bad two");
  // A log left from the first store would be taken as part of "bad two".
  fs::remove(file + "-wal");
  ASSERT_TRUE(Settings::OpenFile(dir));
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 2u);
  // The second recovery must pick a name not yet in use, or it would replace "bad one". The
  // contents are sorted because the test does not rely on which name comes first.
  std::vector<std::string> contents = {ReadAll(fs::path(dir) / aside[0]),
                                       ReadAll(fs::path(dir) / aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"bad one", "bad two"}));
}

TEST_F(SettingsTest, ADirectoryThatCannotBeMadeFallsBackToMemory) {
  // A plain file in the middle of the path makes creating the directory fail even for root, whom
  // permissions would not stop.
  WriteAll(fs::path(dir) / "plainfile", "x");
  EXPECT_FALSE(Settings::OpenFile(dir + "/plainfile/ironpost"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("kept in memory"), std::string::npos) << log.Lines()[0];
  // Empty, unlike the failed first open in SettingsFaultTest: there the directory exists and the
  // path is kept, so a checkpoint can create the file later.
  EXPECT_EQ(Settings::FilePath(), "");
  Settings::SetInt("a", 3);
  EXPECT_EQ(Settings::GetInt("a"), 3);
}

TEST_F(SettingsTest, AStoreThatIsADirectoryIsMovedAside) {
  // SQLite cannot open a directory as a database. It is moved as a whole, so what lies inside
  // survives.
  fs::create_directory(file);
  WriteAll(fs::path(file) / "inside", "keep me");
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("a", 3);
  EXPECT_EQ(Settings::GetInt("a"), 3);
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(fs::path(dir) / aside[0] / "inside"), "keep me");
}

// Runs fn in a child process without write access to dir (as an unprivileged user when we are
// root, since root writes anywhere); returns its exit code.
int WithoutWriteAccess(const std::string& dir, const std::function<int()>& fn) {
  // Group and others keep read and execute, since the child may run as another user and must still
  // reach the file.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  pid_t pid = fork();
  if (pid == 0) {
    // Group before user: once the user id is given up, setgid is no longer permitted. 90 lies
    // outside the codes the callback returns.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    // Leaves at once; returning would let the child run the rest of the test and delete the
    // parent's directory in TearDown.
    _exit(fn());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SettingsTest, AnUnwritableDirectoryFallsBackWithoutTouchingTheFile) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("coins", 50);
  Settings::Close();
  fs::permissions(file, fs::perms::all, fs::perm_options::remove);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string before = ReadAll(file);

  // The checks run in a forked copy, where a failed EXPECT would not reach the parent, so each one
  // has its own return code.
  int rc = WithoutWriteAccess(dir, [&] {
    engine::LogCapture childLog;
    if (Settings::OpenFile(dir)) return 1;  // must report that nothing is written to disk
    if (childLog.Lines().size() != 1) return 2;
    if (childLog.Lines()[0].find("kept in memory") == std::string::npos) return 3;
    // What the player had is read, not replaced by a fresh store.
    if (Settings::GetInt("coins") != 50) return 5;
    Settings::SetInt("coins", 7);
    if (Settings::GetInt("coins") != 7) return 4;
    Settings::UseMemory();
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(Aside().empty());
  EXPECT_EQ(ReadAll(file), before);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(Settings::OpenFile(dir));
  // Still 50: the 7 was held in the child's memory and went with it.
  EXPECT_EQ(Settings::GetInt("coins"), 50);
}

TEST_F(SettingsTest, AFileLockedByAnotherProgramIsLeftAlone) {
  Raw other(file);
  ASSERT_TRUE(
      other.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value);"
                 "INSERT INTO settings VALUES('coins', 3)"));
  // In rollback-journal mode an exclusive transaction shuts out readers too, so the store cannot
  // even read its values. A lock passes and is no sign of damage, hence nothing is moved aside.
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE; INSERT INTO settings VALUES('b', 1)"));
  EXPECT_FALSE(Settings::OpenFile(dir));
  EXPECT_EQ(log.Count("kept in memory"), 1);
  EXPECT_TRUE(Aside().empty());
  other.Exec("COMMIT");
  ASSERT_TRUE(Settings::OpenFile(dir));
  EXPECT_EQ(Settings::GetInt("coins"), 3);
  EXPECT_EQ(Settings::GetInt("b"), 1);
}

TEST_F(SettingsTest, AFailingWriteIsLoggedOnceAndDoesNotCrash) {
  ASSERT_TRUE(Settings::OpenFile(dir));
  Settings::SetInt("a", 1);
  Raw other(file);
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // holds the write lock
  // Three refused writes give one log line, so a lasting fault does not flood the log.
  for (int i = 0; i < 3; ++i) Settings::SetInt("b", i);
  EXPECT_EQ(log.Count("failed"), 1);
  EXPECT_EQ(Settings::GetInt("a"), 1);  // reads still work beside the writer
  other.Exec("ROLLBACK");
  Settings::SetInt("b", 9);
  EXPECT_EQ(Settings::GetInt("b"), 9);
}

// --- where the store lives ---

class EnvGuard {
 public:
  // Remembers the variable and restores it at the end of the scope. The name is kept as a pointer
  // and must outlive the guard; the value is copied because setenv may invalidate what getenv
  // returned.
  explicit EnvGuard(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    had_ = v != nullptr;
    if (v) old_ = v;
  }
  ~EnvGuard() {
    // Unset and set but empty are different states, and had_ tells them apart.
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const char* v) {
    if (v)
      setenv(name_, v, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  std::string old_;
};

TEST(SettingsDirectoryTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/ironpost"},
      {nullptr, "/home/p", "/home/p/.local/share/ironpost"},
      {"", "/home/p", "/home/p/.local/share/ironpost"},
      {"relative/dir", "/home/p", "/home/p/.local/share/ironpost"},  // relative is ignored
  };
  // Both variables are restored on leaving the test, also after a failed expectation.
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  for (const Case& c : cases) {
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(Settings::DefaultDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
