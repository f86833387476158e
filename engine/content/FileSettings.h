#pragma once
// The settings store on disk as the game sees it: the file, plus whatever the disk would not take.
// Internal to the Settings facade (and its tests).
//
// Attached, each write goes to the file at once. A write the disk refuses (full, I/O error,
// read-only) is held here, reads see it, and the whole backlog is retried in one transaction at
// the next write a little later, at Checkpoint() and when the store closes.
// Detached (the file could not be opened for writing), the values read from it at start stand in
// for it; reopening it is retried at the same moments, and the held changes then go in.
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/content/SettingsSqlite.h"

namespace engine {

class FileSettings : public SettingsBackend {
 public:
  // Seconds between two retries prompted by writes (Checkpoint and closing retry at once).
  static constexpr double kRetrySeconds = 2.0;

  static std::unique_ptr<FileSettings> Attached(std::string path,
                                                std::unique_ptr<SqliteSettings> db);
  // retry false: never write to the file (another program holds it).
  static std::unique_ptr<FileSettings> Detached(std::string path,
                                                std::map<std::string, SettingsValue> saved,
                                                bool retry);
  // Writes what it still holds if the disk lets it; logs what is lost if not.
  void Close() override;

  bool GetValue(const std::string& key, SettingsValue& out) override;
  void SetValue(const std::string& key, const SettingsValue& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Checkpoint() override;
  std::string FilePath() const override { return path_; }
  int ReadFailures() const override { return readFailures_; }
  int PendingWrites() const override;
  bool attached() const { return db_ != nullptr; }

 private:
  FileSettings(std::string path, std::unique_ptr<SqliteSettings> db, bool retry);
  void Change(const std::string& key, std::optional<SettingsValue> value);
  bool Clean() const { return pending_.empty() && !pendingClear_; }
  void Refused(const std::string& key, const std::string& message);
  void Retry(bool now);

  std::string path_;
  std::unique_ptr<SqliteSettings> db_;          // null while detached
  std::map<std::string, SettingsValue> saved_;  // the file's values while detached
  SettingsChanges pending_;
  bool pendingClear_ = false;  // DeleteAll not yet on disk (pending_ holds what came after)
  bool retry_;
  bool troubled_ = false;  // a warning about the current trouble is out
  std::string lastError_;
  std::chrono::steady_clock::time_point nextTry_{};
  int readFailures_ = 0;
  bool readReported_ = false;
  bool checkpointReported_ = false;
};

}  // namespace engine
