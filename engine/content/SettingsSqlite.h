#pragma once
// The SQLite settings backend. Most code uses the Settings facade; this is for the facade itself,
// tests and benchmarks that need a store of their own.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/content/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Changes not yet on disk: a value, or nullopt for a deleted key.
using SettingsChanges = std::map<std::string, std::optional<SettingsValue>>;

class SqliteSettings : public SettingsBackend {
 public:
  enum class Failure {
    None,
    Corrupt,      // not a database, malformed, failed integrity check, foreign layout
    Unavailable,  // cannot be opened or written (full disk, I/O error, read-only, permissions)
    Busy,         // another process holds it locked; not to be moved aside
  };
  struct OpenResult {
    std::unique_ptr<SqliteSettings> store;
    Failure failure = Failure::None;
    std::string reason;
  };
  // Opens or creates the store at path (":memory:" for one in memory). Failures are returned,
  // not logged: the caller decides what to do with the file.
  static OpenResult Open(const std::string& path);
  // Reads every value of the store at path without writing anything (read-only, then as an
  // immutable file if even the lock files cannot be made). A file without the table gives none.
  // complete is false when a log beside the file held changes that could not be read with it
  // (writing over such a store could undo them). reason says how it was read, or why it failed.
  static bool ReadAll(const std::string& path, std::map<std::string, SettingsValue>& out,
                      std::string& reason, bool* complete = nullptr);
  ~SqliteSettings() override;

  // The backend contract, with failures logged once per kind (memory stores and tests).
  bool GetValue(const std::string& key, SettingsValue& out) override;
  void SetValue(const std::string& key, const SettingsValue& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Checkpoint() override;
  std::string FilePath() const override { return inMemory_ ? "" : path_; }
  int ReadFailures() const override { return readFailures_; }

  // The same steps returning SQLite's result code and logging nothing, for a caller that keeps
  // what the disk refuses. Read gives SQLITE_ROW (found) or SQLITE_DONE (absent).
  int Read(const std::string& key, SettingsValue& out);
  int Write(const std::string& key, const SettingsValue& value);
  int Remove(const std::string& key);
  int RemoveAll();
  // All of changes (after clearing the table when clearFirst) in one transaction, or none.
  int Apply(bool clearFirst, const SettingsChanges& changes);
  int CheckpointNow();
  // The message of the last failure on this connection, and SQLite's text for a result code.
  std::string LastMessage() const;
  static std::string ErrorText(int rc);

  // Past this many WAL pages a commit checkpoints by itself, so a run that never reaches a
  // Checkpoint() moment cannot grow the log without bound.
  static constexpr int kWalSafetyPages = 8192;

 private:
  SqliteSettings(sqlite3* db, std::string path);
  Failure Setup(std::string& reason);
  int Step(sqlite3_stmt* s);
  void Report(const char* what, const std::string& key, int rc);

  sqlite3* db_;
  std::string path_;
  bool inMemory_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  std::set<int> reported_;  // error codes already logged, so a failing disk logs once
  int readFailures_ = 0;
};

// Plain map store: the last resort when not even SQLite in memory can be had.
std::unique_ptr<SettingsBackend> NewMapSettings();

}  // namespace engine
