/*
 * Keeps scores in SQLite and ranks them per board. Submit writes each score to a full log and,
 * when it beats the player's record, to a table of bests; the total ranking reads the bests and
 * the weekly one the log. Top and Player both go through Query, which runs the one ranking
 * statement. Open must succeed first, and Open, Submit and Query take the same lock around the
 * shared connection.
 */
#include "service/ScoreStore.h"

#include <sqlite3.h>

namespace service {
namespace {

constexpr int64_t kWeekSeconds = 7 * 24 * 3600;

const char* kSchema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS best (
  board INTEGER NOT NULL, user TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL,
  PRIMARY KEY (board, user));
CREATE TABLE IF NOT EXISTS submission (
  board INTEGER NOT NULL, user TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS submission_by_board ON submission (board, at);
)";

// Both periods rank the same way; the week looks at submissions of the last seven days.
const char* kRanked = R"(
WITH pool AS (
  SELECT user, score, at FROM best WHERE board = ?1 AND ?2 = 0
  UNION ALL
  SELECT user, MAX(score), MIN(at) FROM submission WHERE board = ?1 AND ?2 = 1 AND at >= ?3
  GROUP BY user),
ranked AS (
  SELECT user, score, ROW_NUMBER() OVER (ORDER BY score DESC, at ASC, user ASC) AS rank
  FROM pool)
SELECT rank, score, user FROM ranked WHERE ?4 IS NULL OR user = ?4 ORDER BY rank LIMIT ?5
)";

// A failed prepare leaves s null, which callers test; finalizing null does nothing.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

ScoreStore::~ScoreStore() {
  if (db_) sqlite3_close(db_);
}

bool ScoreStore::Open(const std::string& path, std::string& error) {
  std::lock_guard lock(mutex_);
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // sqlite3_open usually gives a handle even when it fails; it stays in db_ for the destructor
    // to close.
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  char* message = nullptr;
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "schema not created";
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool ScoreStore::Submit(int board, const std::string& user, long long score, int64_t now) {
  std::lock_guard lock(mutex_);
  // An equal score fails the WHERE, so the earlier time stays and wins ties. With a best of 500, a
  // 300 changes only the log; the first statement still ends in SQLITE_DONE.
  Statement best(db_,
                 "INSERT INTO best (board, user, score, at) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT (board, user) DO UPDATE SET score = excluded.score, at = excluded.at "
                 "WHERE excluded.score > best.score");
  Statement log(db_, "INSERT INTO submission (board, user, score, at) VALUES (?1, ?2, ?3, ?4)");
  bool ok = best.s && log.s;
  for (sqlite3_stmt* s : {best.s, log.s}) {
    if (!ok) break;
    sqlite3_bind_int(s, 1, board);
    sqlite3_bind_text(s, 2, user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 3, score);
    sqlite3_bind_int64(s, 4, now);
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  return ok;
}

std::vector<ScoreRow> ScoreStore::Query(int board, Period period, const std::string* user,
                                        int limit, int64_t now) {
  std::lock_guard lock(mutex_);
  std::vector<ScoreRow> rows;
  Statement q(db_, kRanked);
  if (!q.s) return rows;
  sqlite3_bind_int(q.s, 1, board);
  sqlite3_bind_int(q.s, 2, period == Period::Week ? 1 : 0);
  // With now at 1000000 the week starts at 395200; the total ranking ignores this value.
  sqlite3_bind_int64(q.s, 3, now - kWeekSeconds);
  if (user)
    sqlite3_bind_text(q.s, 4, user->c_str(), -1, SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(q.s, 4);
  sqlite3_bind_int(q.s, 5, limit);
  while (sqlite3_step(q.s) == SQLITE_ROW) {
    ScoreRow r;
    r.rank = sqlite3_column_int(q.s, 0);
    r.score = sqlite3_column_int64(q.s, 1);
    const unsigned char* u = sqlite3_column_text(q.s, 2);
    r.user = u ? reinterpret_cast<const char*>(u) : "";
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<ScoreRow> ScoreStore::Top(int board, Period period, int limit, int64_t now) {
  return Query(board, period, nullptr, limit, now);
}

ScoreRow ScoreStore::Player(int board, Period period, const std::string& user, int64_t now) {
  // The user filter applies after ROW_NUMBER, so the rank counts the whole board although one row
  // is returned.
  auto rows = Query(board, period, &user, 1, now);
  if (!rows.empty()) return rows[0];
  // A player without scores in the period gets the default row with the name filled in.
  ScoreRow none;
  none.user = user;
  return none;
}

}  // namespace service
