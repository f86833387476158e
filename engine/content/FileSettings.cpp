/*
 * Passes settings changes to an SQLite store while it accepts them and holds them in memory when
 * it does not. Reads look at the held changes first, then at the file, or at the saved values
 * while there is no open store. Once something is held, later changes queue behind it until Retry
 * applies the whole backlog, which keeps their order. Close makes the last attempt and drops what
 * is left.
 */
#include "engine/content/FileSettings.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {

FileSettings::FileSettings(std::string path, std::unique_ptr<SqliteSettings> db, bool retry)
    : path_(std::move(path)), db_(std::move(db)), retry_(retry) {}

std::unique_ptr<FileSettings> FileSettings::Attached(std::string path,
                                                     std::unique_ptr<SqliteSettings> db) {
  return std::unique_ptr<FileSettings>(new FileSettings(std::move(path), std::move(db), true));
}

std::unique_ptr<FileSettings> FileSettings::Detached(std::string path,
                                                     std::map<std::string, SettingsValue> saved,
                                                     bool retry) {
  std::unique_ptr<FileSettings> s(new FileSettings(std::move(path), nullptr, retry));
  s->saved_ = std::move(saved);
  s->troubled_ = true;  // the caller has said so
  return s;
}

void FileSettings::Close() {
  // Skips the waiting time, but still does nothing if retry_ is false; held changes are then
  // reported as lost.
  Retry(true);
  if (Clean()) return;
  int n = PendingWrites();
  Log::Error("Settings: " + std::to_string(n) + " change" + (n == 1 ? "" : "s") +
             " could not be written to " + path_ + " (" + lastError_ + ") and end with this run");
  pending_.clear();
  pendingClear_ = false;
}

int FileSettings::PendingWrites() const {
  // A held DeleteAll counts as one change: DeleteAll followed by writes to two keys gives 3, and
  // writing one key twice counts once.
  return static_cast<int>(pending_.size()) + (pendingClear_ ? 1 : 0);
}

bool FileSettings::GetValue(const std::string& key, SettingsValue& out) {
  if (auto it = pending_.find(key); it != pending_.end()) {
    // An entry without a value is a held deletion; it must hide the value still in the file.
    if (!it->second) return false;
    out = *it->second;
    return true;
  }
  // After a held DeleteAll only keys in pending_ exist, so the older values below must not show
  // through.
  if (pendingClear_) return false;
  if (!db_) {
    auto it = saved_.find(key);
    if (it == saved_.end()) return false;
    out = it->second;
    return true;
  }
  int rc = db_->Read(key, out);
  if (rc == SQLITE_ROW) return true;
  // SQLITE_DONE means the key is absent. Other codes are failures: each is counted, but only the
  // first is logged.
  if (rc != SQLITE_DONE) {
    ++readFailures_;
    if (!readReported_) {
      readReported_ = true;
      Log::Error("Settings: reading '" + key + "' from " + path_ + " failed (" +
                 db_->LastMessage() + "); such reads give the default");
    }
  }
  return false;
}

void FileSettings::SetValue(const std::string& key, const SettingsValue& value) {
  Change(key, value);
}

void FileSettings::DeleteKey(const std::string& key) { Change(key, std::nullopt); }

void FileSettings::DeleteAll() {
  if (db_ && Clean()) {
    if (db_->RemoveAll() == SQLITE_OK) return;
    Refused("*", db_->LastMessage());
  }
  // The clear overrides the changes held before it; those made later collect in pending_ and are
  // applied after it.
  pending_.clear();
  pendingClear_ = true;
  Retry(false);
}

void FileSettings::Change(const std::string& key, std::optional<SettingsValue> value) {
  // Writing directly is allowed only with nothing held. Otherwise, with k=1 held and k=2 written
  // directly, the later backlog would put k back to 1.
  if (db_ && Clean()) {
    int rc = value ? db_->Write(key, *value) : db_->Remove(key);
    if (rc == SQLITE_OK) return;
    Refused(key, db_->LastMessage());
  }
  pending_[key] = std::move(value);
  // Right after a refusal this returns at once, because Refused has just moved nextTry_ ahead; a
  // later change makes the attempt.
  Retry(false);
}

void FileSettings::Refused(const std::string& key, const std::string& message) {
  lastError_ = message;
  nextTry_ = std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                 std::chrono::duration<double>(kRetrySeconds));
  if (troubled_) return;
  troubled_ = true;
  Log::Warning("Settings: writing '" + key + "' to " + path_ + " failed (" + message +
               "); changes are kept in memory and written when the file takes them again");
}

void FileSettings::Retry(bool now) {
  if (db_ && Clean()) return;
  if (!retry_) return;
  auto t = std::chrono::steady_clock::now();
  if (!now && t < nextTry_) return;
  // Set before the attempt, so a failed one also starts a new waiting period.
  nextTry_ = t + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(kRetrySeconds));
  if (!db_) {
    auto r = SqliteSettings::Open(path_);
    if (!r.store) {
      lastError_ = r.reason;
      return;
    }
    db_ = std::move(r.store);
    // The open file answers reads from here on. Held changes still come first, even if Apply fails
    // below.
    saved_.clear();
  }
  int n = PendingWrites();
  if (n > 0) {
    int rc = db_->Apply(pendingClear_, pending_);
    if (rc != SQLITE_OK) {
      lastError_ = SqliteSettings::ErrorText(rc);
      return;
    }
    // Forgotten only after Apply succeeded; an earlier return keeps the backlog for the next
    // attempt.
    pending_.clear();
    pendingClear_ = false;
  }
  troubled_ = false;
  Log::Info("Settings: " + path_ + " takes writes again; " + std::to_string(n) + " held change" +
            (n == 1 ? "" : "s") + " written");
}

void FileSettings::Checkpoint() {
  Retry(true);
  // A disk that still refuses writes would refuse this one too.
  if (!db_ || !Clean()) return;
  int rc = db_->CheckpointNow();
  // The log keeps everything until a later checkpoint manages; worth one line, not more.
  if (rc != SQLITE_OK && !checkpointReported_) {
    checkpointReported_ = true;
    Log::Warning("Settings: checkpoint of " + path_ + " failed (" + db_->LastMessage() + ")");
  }
}

}  // namespace engine
