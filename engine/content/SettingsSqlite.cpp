#include "engine/content/SettingsSqlite.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

SqliteSettings::Failure Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
      return SqliteSettings::Failure::Corrupt;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SqliteSettings::Failure::Busy;
    default:
      return SqliteSettings::Failure::Unavailable;
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Runs sql and collects the first column of each row as text.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int WalHook(void*, sqlite3* db, const char* name, int pages) {
  if (pages >= SqliteSettings::kWalSafetyPages)
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

}  // namespace

SqliteSettings::SqliteSettings(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), inMemory_(path_ == ":memory:") {}

SqliteSettings::~SqliteSettings() {
  for (sqlite3_stmt* s : {get_, put_, has_, del_, clear_}) sqlite3_finalize(s);
  // The last connection to close checkpoints and removes the WAL.
  sqlite3_close_v2(db_);
}

SqliteSettings::OpenResult SqliteSettings::Open(const std::string& path) {
  OpenResult r;
  // SQLite would set up the -wal and -shm beside a file before finding it is no database;
  // the header alone tells, and leaves every file as it was.
  if (path != ":memory:") {
    std::ifstream f(path, std::ios::binary);
    char head[16] = {};
    if (f && f.read(head, sizeof head).gcount() > 0 &&
        std::memcmp(head, "SQLite format 3", 16) != 0) {
      r.failure = Failure::Corrupt;
      r.reason = "not an SQLite database";
      return r;
    }
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    r.failure = Classify(rc);
    r.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return r;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 200);
  std::unique_ptr<SqliteSettings> store(new SqliteSettings(db, path));
  r.failure = store->Setup(r.reason);
  if (r.failure == Failure::None) r.store = std::move(store);
  return r;
}

SqliteSettings::Failure SqliteSettings::Setup(std::string& reason) {
  auto fail = [&](int rc, const std::string& what) {
    reason = what + ": " + sqlite3_errmsg(db_);
    return Classify(rc);
  };
  std::vector<std::string> rows;
  int rc;
  if (!inMemory_ && sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return Failure::Unavailable;
  }
  // Everything is checked before anything is written, so a bad file is moved aside unchanged.
  // The first read of the file: one that is not a database fails here.
  if ((rc = Query(db_, "SELECT type FROM sqlite_master WHERE name='settings' COLLATE NOCASE",
                  rows)) != SQLITE_OK)
    return fail(rc, "reading the schema");
  bool hasTable = !rows.empty();
  if (hasTable) {
    if (rows[0] != "table") {
      reason = "'settings' is a " + rows[0] + ", not a table";
      return Failure::Corrupt;
    }
    // Exactly key TEXT PRIMARY KEY and an untyped value; a typed value column would convert
    // integers and texts into each other.
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('settings')", -1, &s,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc, "reading the table layout");
    std::map<std::string, std::pair<std::string, int>> cols;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      auto text = [&](int i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? Lower(reinterpret_cast<const char*>(t)) : std::string();
      };
      cols[text(0)] = {text(1), sqlite3_column_int(s, 2)};
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return fail(rc, "reading the table layout");
    bool ok = cols.size() == 2 && cols.count("key") && cols.count("value") &&
              cols["key"] == std::make_pair(std::string("text"), 1) &&
              cols["value"].first.empty() && cols["value"].second == 0;
    if (!ok) {
      reason = "the settings table has an unexpected layout";
      return Failure::Corrupt;
    }
  }
  if (!inMemory_) {
    rows.clear();
    if ((rc = Query(db_, "PRAGMA integrity_check", rows)) != SQLITE_OK)
      return fail(rc, "integrity check");
    if (rows.empty() || rows[0] != "ok") {
      reason = "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows[0]);
      return Failure::Corrupt;
    }
    rows.clear();
    if ((rc = Query(db_, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK)
      return fail(rc, "setting WAL mode");
    if (rows.empty() || Lower(rows[0]) != "wal")
      Log::Warning("Settings: " + path_ + " runs in journal mode '" +
                   (rows.empty() ? std::string("?") : rows[0]) + "', not WAL");
    // NORMAL is durable across crashes of the game; only a power cut can lose the last writes.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=4194304",
                           nullptr, nullptr, nullptr)) != SQLITE_OK)
      return fail(rc, "setting sync mode");
  }
  if (!hasTable && (rc = sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)",
                                      nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "creating the table");

  struct {
    sqlite3_stmt** s;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT value FROM settings WHERE key=?1"},
      {&put_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value=excluded.value"},
      {&has_, "SELECT 1 FROM settings WHERE key=?1"},
      {&del_, "DELETE FROM settings WHERE key=?1"},
      {&clear_, "DELETE FROM settings"},
  };
  for (auto& st : statements)
    if ((rc = sqlite3_prepare_v3(db_, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.s, nullptr)) !=
        SQLITE_OK)
      return fail(rc, "preparing statements");

  if (!inMemory_) {
    // No automatic checkpoints: their fsyncs would drop frames; Checkpoint() runs them at
    // moments that hide the cost. The hook only guards against unbounded growth.
    sqlite3_wal_hook(db_, &WalHook, nullptr);
  }
  return Failure::None;
}

void SqliteSettings::Report(const char* what, const std::string& key, int rc) {
  // Once per kind of error: a full disk would otherwise log on every write.
  if (!reported_.insert(rc).second) return;
  Log::Error(std::string("Settings: ") + what + " of '" + key + "' failed in " + path_ + ": " +
             sqlite3_errmsg(db_));
}

bool SqliteSettings::Step(sqlite3_stmt* s, const char* what, const std::string& key) {
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Report(what, key, rc);
  sqlite3_reset(s);
  return false;
}

bool SqliteSettings::GetInt(const std::string& key, int& out) {
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool found = false;
  if (Step(get_, "read", key)) {
    if (sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(get_, 0);
      if (v >= INT_MIN && v <= INT_MAX) {
        out = static_cast<int>(v);
        found = true;
      }
    }
    sqlite3_reset(get_);
  }
  return found;
}

bool SqliteSettings::GetString(const std::string& key, std::string& out) {
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool found = false;
  if (Step(get_, "read", key)) {
    if (sqlite3_column_type(get_, 0) == SQLITE_TEXT) {
      const unsigned char* t = sqlite3_column_text(get_, 0);
      out.assign(reinterpret_cast<const char*>(t),
                 static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
      found = true;
    }
    sqlite3_reset(get_);
  }
  return found;
}

void SqliteSettings::SetInt(const std::string& key, int value) {
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int64(put_, 2, value);
  Step(put_, "write", key);
}

void SqliteSettings::SetString(const std::string& key, const std::string& value) {
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  Step(put_, "write", key);
}

bool SqliteSettings::HasKey(const std::string& key) {
  sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool found = Step(has_, "read", key);
  if (found) sqlite3_reset(has_);
  return found;
}

void SqliteSettings::DeleteKey(const std::string& key) {
  sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  Step(del_, "delete", key);
}

void SqliteSettings::DeleteAll() { Step(clear_, "delete", "*"); }

void SqliteSettings::Checkpoint() {
  if (inMemory_) return;
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) Report("checkpoint", "*", rc);
}

namespace {
class MapSettings : public SettingsBackend {
 public:
  bool GetInt(const std::string& k, int& out) override {
    auto it = m_.find(k);
    if (it == m_.end() || !std::holds_alternative<int>(it->second)) return false;
    out = std::get<int>(it->second);
    return true;
  }
  bool GetString(const std::string& k, std::string& out) override {
    auto it = m_.find(k);
    if (it == m_.end() || !std::holds_alternative<std::string>(it->second)) return false;
    out = std::get<std::string>(it->second);
    return true;
  }
  void SetInt(const std::string& k, int v) override { m_[k] = v; }
  void SetString(const std::string& k, const std::string& v) override { m_[k] = v; }
  bool HasKey(const std::string& k) override { return m_.count(k) > 0; }
  void DeleteKey(const std::string& k) override { m_.erase(k); }
  void DeleteAll() override { m_.clear(); }

 private:
  std::map<std::string, std::variant<int, std::string>> m_;
};
}  // namespace

std::unique_ptr<SettingsBackend> NewMapSettings() { return std::make_unique<MapSettings>(); }

}  // namespace engine
