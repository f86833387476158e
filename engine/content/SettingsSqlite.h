#pragma once
// The SQLite settings backend. Most code uses the Settings facade; this is for the facade itself,
// tests and benchmarks that need a store of their own.
#include <memory>
#include <set>
#include <string>

#include "engine/content/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettings : public SettingsBackend {
 public:
  enum class Failure {
    None,
    Corrupt,      // not a database, malformed schema, failed integrity check
    Unavailable,  // cannot be opened or written (permissions, missing directory, read-only)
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
  ~SqliteSettings() override;

  bool GetInt(const std::string& key, int& out) override;
  bool GetString(const std::string& key, std::string& out) override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Checkpoint() override;
  std::string FilePath() const override { return inMemory_ ? "" : path_; }

  // Past this many WAL pages a commit checkpoints by itself, so a run that never reaches a
  // Checkpoint() moment cannot grow the log without bound.
  static constexpr int kWalSafetyPages = 8192;

 private:
  SqliteSettings(sqlite3* db, std::string path);
  Failure Setup(std::string& reason);
  bool Step(sqlite3_stmt* s, const char* what, const std::string& key);
  void Report(const char* what, const std::string& key, int rc);

  sqlite3* db_;
  std::string path_;
  bool inMemory_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  std::set<int> reported_;  // error codes already logged, so a failing disk logs once
};

// Plain map store: the last resort when not even SQLite in memory can be had.
std::unique_ptr<SettingsBackend> NewMapSettings();

}  // namespace engine
