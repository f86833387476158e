/*
 * Stores typed values under string keys in one SQLite table, with a plain map as the alternative
 * backend. Open rejects what is plainly no database, connects, and lets Setup check the file
 * before changing it; a store comes back only if that succeeds. Reads and writes share prepared
 * statements and yield SQLite codes, which the SettingsBackend methods turn into a bool or a log
 * line. ReadAll works apart from an open store, for a file that will not take writes. Failures are
 * sorted into corrupt, busy and unavailable, and the recovery in Settings::OpenFile depends on
 * that choice.
 */
#include "engine/content/SettingsSqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

SqliteSettings::Failure Classify(int rc) {
  // The low byte of an extended code is its primary code: 266, a failed read, gives 10
  // (SQLITE_IOERR) and so Unavailable. Corrupt makes Settings::OpenFile rename the file, so an
  // unknown code must not end up there.
  switch (rc & 0xff) {
    // Only what says the bytes are wrong; a full disk or an I/O error says nothing of them.
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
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
  // Rows are appended, so a caller that reuses the vector clears it first. On an error rows may
  // hold part of the result.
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
  // The checkpoint's result is ignored: the commit has already happened, and an error returned
  // here would be reported as a failure of the statement that made it.
  return SQLITE_OK;
}

// SQLITE_STATIC makes SQLite keep the pointer without a copy, so v must stay alive and unchanged
// until the statement has been stepped. Lengths are passed, so a text with NUL bytes is stored
// whole.
void Bind(sqlite3_stmt* s, int i, const SettingsValue& v) {
  using K = SettingsValue::Kind;
  switch (v.kind) {
    case K::Null:
      sqlite3_bind_null(s, i);
      break;
    case K::Int:
      sqlite3_bind_int64(s, i, v.integer);
      break;
    case K::Real:
      sqlite3_bind_double(s, i, v.real);
      break;
    case K::Text:
      sqlite3_bind_text(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      break;
    case K::Blob:
      // A null pointer would bind NULL, not an empty BLOB.
      if (v.bytes.empty())
        sqlite3_bind_zeroblob(s, i, 0);
      else
        sqlite3_bind_blob(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      break;
  }
}

SettingsValue Column(sqlite3_stmt* s, int i) {
  SettingsValue v;
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
      v.kind = SettingsValue::Kind::Int;
      v.integer = sqlite3_column_int64(s, i);
      break;
    case SQLITE_FLOAT:
      v.kind = SettingsValue::Kind::Real;
      v.real = sqlite3_column_double(s, i);
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      bool text = sqlite3_column_type(s, i) == SQLITE_TEXT;
      v.kind = text ? SettingsValue::Kind::Text : SettingsValue::Kind::Blob;
      const void* p =
          text ? static_cast<const void*>(sqlite3_column_text(s, i)) : sqlite3_column_blob(s, i);
      // Asked after the pointer call, because column_text may convert the value to UTF-8 and
      // change its length. An empty BLOB comes back as a null pointer and leaves bytes empty, with
      // the kind still Blob.
      int n = sqlite3_column_bytes(s, i);
      if (p && n > 0) v.bytes.assign(static_cast<const char*>(p), static_cast<size_t>(n));
      break;
    }
    default:
      break;
  }
  return v;
}

// A file name as an SQLite URI path.
std::string UriPath(const std::string& path) {
  // These three characters would otherwise start an escape, the query or the fragment: "a?b#1"
  // becomes "a%3Fb%231". The buffer fits the percent sign, two hex digits and the NUL.
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

int ReadAllFrom(const std::string& name, int flags, std::map<std::string, SettingsValue>& out,
                std::string& reason) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // Each return goes through here. The message is copied before the close because it belongs to
  // the connection; a failed open can still leave a handle to close, and closing null does
  // nothing.
  auto finish = [&](int code) {
    if (code != SQLITE_OK)
      reason = db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code));
    sqlite3_close_v2(db);
    return code;
  };
  if (rc != SQLITE_OK) return finish(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 200);
  std::vector<std::string> rows;
  if ((rc = Query(db, "SELECT type FROM sqlite_master WHERE name='settings' COLLATE NOCASE",
                  rows)) != SQLITE_OK)
    return finish(rc);
  // No table means nothing was saved: success, with out untouched.
  if (rows.empty()) return finish(SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  if ((rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr)) !=
      SQLITE_OK)
    return finish(rc);
  // Rows gather in a local map so that an error halfway leaves out as it was.
  std::map<std::string, SettingsValue> read;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(s, 0);
    std::string key = k ? std::string(reinterpret_cast<const char*>(k),
                                      static_cast<size_t>(sqlite3_column_bytes(s, 0)))
                        : std::string();
    read[key] = Column(s, 1);
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return finish(rc);
  out = std::move(read);
  return finish(SQLITE_OK);
}

}  // namespace

std::string SettingsValue::Describe() const {
  switch (kind) {
    case Kind::Null:
      return "NULL";
    case Kind::Int:
      return "the integer " + std::to_string(integer);
    case Kind::Real:
      return "a real number";
    case Kind::Text:
      return "a text of " + std::to_string(bytes.size()) + " bytes";
    case Kind::Blob:
      return "a BLOB of " + std::to_string(bytes.size()) + " bytes";
  }
  return "?";
}

// Tries a normal read-only open first, then the file as immutable, which makes SQLite skip locks
// and ignore the log. In that second case reason is filled on success too, for the caller's log
// line. complete turns false if a non-empty -wal was left unread, and OpenFile then does not write
// changes back.
bool SqliteSettings::ReadAll(const std::string& path, std::map<std::string, SettingsValue>& out,
                             std::string& reason, bool* complete) {
  if (complete) *complete = true;
  if (ReadAllFrom(path, SQLITE_OPEN_READONLY, out, reason) == SQLITE_OK) return true;
  // Without write access to the folder even a reader cannot make the WAL's lock files; the file
  // alone still holds everything up to the last checkpoint.
  std::string first = reason;
  if (ReadAllFrom("file:" + UriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                  out, reason) != SQLITE_OK)
    return false;
  struct stat wal {};
  bool unread = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
  if (complete) *complete = !unread;
  reason = "as the file stands, without its log (" + first + ")";
  if (unread)
    reason =
        "as the file stands; its log holds later changes that could not be read (" + first + ")";
  return true;
}

SqliteSettings::SqliteSettings(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), inMemory_(path_ == ":memory:") {}

SqliteSettings::~SqliteSettings() {
  // Statements go first: sqlite3_close_v2 keeps the connection open while a statement on it
  // remains.
  for (sqlite3_stmt* s : {get_, put_, del_, clear_}) sqlite3_finalize(s);
  // The last connection to close checkpoints and removes the WAL.
  sqlite3_close_v2(db_);
}

SqliteSettings::OpenResult SqliteSettings::Open(const std::string& path) {
  OpenResult r;
  // SQLite would set up the -wal and -shm beside a file before finding it is no database;
  // the header alone tells, and leaves every file as it was.
  if (path != ":memory:") {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      r.failure = Failure::Corrupt;
      r.reason = "not a file";
      return r;
    }
    std::ifstream f(path, std::ios::binary);
    char head[16] = {};
    // The header is 15 characters plus the NUL, 16 bytes in all. A file of 5 bytes is compared
    // with zeros behind it and rejected, while an empty or unreadable one is left to SQLite, which
    // takes an empty file as a new database.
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
  // The store owns the connection from here, so a failed Setup closes it when store goes out of
  // scope; the message is in r.reason by then.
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
  // Opening for reading and writing can fall back to read-only on a write-protected file and still
  // succeed, so this has to be asked. Unavailable leads OpenFile to read the saved values into
  // memory.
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
    // pk is the column's place in the primary key, counted from 1, or 0 outside it. A column
    // declared "value TEXT" gives {"text", 0} and fails for its type. The count tests come first
    // because cols[...] would insert a missing name.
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
    // A sound database answers with the single row "ok"; otherwise the rows are the problems
    // found, and the first goes into the reason.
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

  // Prepared once the table exists, since SQLite resolves table names at that point. The write is
  // an upsert: the first write of a key inserts its row, later ones replace the value.
  struct {
    sqlite3_stmt** s;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT value FROM settings WHERE key=?1"},
      {&put_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value=excluded.value"},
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

// Call this straight after the failing call, because the message is that of the connection's
// latest error. A read and a write that fail with the same code log one line between them.
void SqliteSettings::Report(const char* what, const std::string& key, int rc) {
  // Once per kind of error: a full disk would otherwise log on every write.
  if (!reported_.insert(rc).second) return;
  Log::Error(std::string("Settings: ") + what + " of '" + key + "' failed in " + path_ + ": " +
             sqlite3_errmsg(db_));
}

// On SQLITE_ROW the statement stays open so that its columns can be read, and the caller must
// reset it. Otherwise it is reset here, so that it can be bound again and holds no lock.
int SqliteSettings::Step(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) sqlite3_reset(s);
  return rc;
}

std::string SqliteSettings::LastMessage() const { return sqlite3_errmsg(db_); }

std::string SqliteSettings::ErrorText(int rc) { return sqlite3_errstr(rc); }

// Returns SQLITE_ROW for a found key, SQLITE_DONE for an absent one, else an error. The value is
// copied out before the reset, which invalidates SQLite's own pointers.
int SqliteSettings::Read(const std::string& key, SettingsValue& out) {
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = Step(get_);
  if (rc == SQLITE_ROW) {
    out = Column(get_, 0);
    sqlite3_reset(get_);
  }
  return rc;
}

int SqliteSettings::Write(const std::string& key, const SettingsValue& value) {
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  Bind(put_, 2, value);
  int rc = Step(put_);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteSettings::Remove(const std::string& key) {
  sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = Step(del_);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteSettings::RemoveAll() {
  int rc = Step(clear_);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Applies the whole batch or none of it. An entry without a value is a delete: clearFirst with {a:
// 1, b: none} leaves just a = 1. BEGIN IMMEDIATE asks for the write lock at once, so a busy file
// fails before anything changes.
int SqliteSettings::Apply(bool clearFirst, const SettingsChanges& changes) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  if (clearFirst) rc = RemoveAll();
  for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it)
    rc = it->second ? Write(it->first, *it->second) : Remove(it->first);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
  // again and a ROLLBACK would fail. rc keeps the first error.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_))
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

int SqliteSettings::CheckpointNow() {
  if (inMemory_) return SQLITE_OK;
  // PASSIVE copies what it can without waiting for readers or writers; the rest stays in the log
  // for a later call.
  return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// An absent key and a failed read both give false; just the failure raises readFailures_.
bool SqliteSettings::GetValue(const std::string& key, SettingsValue& out) {
  int rc = Read(key, out);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    ++readFailures_;
    Report("read", key, rc);
  }
  return false;
}

// A value that cannot be written is not held for a retry here; the stored one stays as it was.
void SqliteSettings::SetValue(const std::string& key, const SettingsValue& value) {
  if (int rc = Write(key, value); rc != SQLITE_OK) Report("write", key, rc);
}

void SqliteSettings::DeleteKey(const std::string& key) {
  if (int rc = Remove(key); rc != SQLITE_OK) Report("delete", key, rc);
}

void SqliteSettings::DeleteAll() {
  if (int rc = RemoveAll(); rc != SQLITE_OK) Report("delete", "*", rc);
}

void SqliteSettings::Checkpoint() {
  if (int rc = CheckpointNow(); rc != SQLITE_OK) Report("checkpoint", "*", rc);
}

namespace {
// The fallback when not even an in-memory SQLite store opens. With no file behind it, Checkpoint,
// Close and FilePath keep the base class's empty versions.
class MapSettings : public SettingsBackend {
 public:
  bool GetValue(const std::string& k, SettingsValue& out) override {
    auto it = m_.find(k);
    if (it == m_.end()) return false;
    out = it->second;
    return true;
  }
  void SetValue(const std::string& k, const SettingsValue& v) override { m_[k] = v; }
  void DeleteKey(const std::string& k) override { m_.erase(k); }
  void DeleteAll() override { m_.clear(); }

 private:
  std::map<std::string, SettingsValue> m_;
};
}  // namespace

std::unique_ptr<SettingsBackend> NewMapSettings() { return std::make_unique<MapSettings>(); }

}  // namespace engine
