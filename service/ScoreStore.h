#pragma once
// The leaderboard service's scores in SQLite: each player's best score per board, and every
// submission with its time for the weekly board. Safe to call from several threads.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace service {

struct ScoreRow {
  int rank = 0;  // 1 for the best; 0 for a player without a score on the board
  long long score = 0;
  std::string user;
};

class ScoreStore {
 public:
  enum class Period { Total, Week };

  ~ScoreStore();
  // Opens (creating) the database file; ":memory:" for none. False with a reason.
  bool Open(const std::string& path, std::string& error);
  // Keeps the better of the player's scores and records the submission.
  bool Submit(int board, const std::string& user, long long score, int64_t now);
  // The best `limit` rows, best first, ranks 1, 2, ... (ties: the earlier score first).
  std::vector<ScoreRow> Top(int board, Period period, int limit, int64_t now);
  // The player's own row (rank 0 and score 0 when the player has none).
  ScoreRow Player(int board, Period period, const std::string& user, int64_t now);

 private:
  std::vector<ScoreRow> Query(int board, Period period, const std::string* user, int limit,
                              int64_t now);
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace service
