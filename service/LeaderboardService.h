#pragma once
// The local leaderboard service for development and tests: HTTPS on this machine with a
// certificate made at start, scores in SQLite, and the two requests the game speaks:
//   POST /v1/tp_cnt/set_score/?token=T   form game_setup_id, score, user_hash_id
//   GET  /v1/tp_cnt/get_lbd/<board>/?lbd_type=total|weekly&hash=<user>
// It also answers the two stores' release queries with a version given at start (or 404):
//   GET  /v1/apps/releases/last-published   (header CAFEBAZAAR-PISHKHAN-API-SECRET)
//   GET  /v1/content/appstores/myket/<package>/
// Its state directory keeps the database, the certificate and key, and the two access tokens
// (made at first start, readable by the owner only). Request lines are logged without queries.
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace service {

class ScoreStore;

class LeaderboardService {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;                  // 0: any free port
    std::string stateDir;          // created if missing
    int boardLimit = 100;          // rows a download carries at most
    int publishedVersionCode = 0;  // 0: no published release (the release paths answer 404)
    std::string publishedVersionName;
    std::string packageName = "com.ironpost.game";
    std::function<void(const std::string&)> log;  // request lines; none: quiet
  };

  LeaderboardService();
  ~LeaderboardService();
  LeaderboardService(const LeaderboardService&) = delete;
  LeaderboardService& operator=(const LeaderboardService&) = delete;

  // Makes the certificate, opens the store and listens on its own thread; false with a reason.
  bool Start(const Options& options, std::string& error);
  void Stop();

  int port() const { return port_; }
  std::string baseUrl() const;
  const std::string& caFile() const { return caFile_; }
  const std::string& tokenFile() const { return tokenFile_; }
  const std::string& releaseTokenFile() const { return releaseTokenFile_; }
  const std::string& token() const { return token_; }
  const std::string& releaseToken() const { return releaseToken_; }
  // Environment settings that point the game here; names files, never a token's value.
  std::string ConfigurationLine() const;
  // Adds a score as a submission would (seeding a board for a demonstration).
  bool Seed(int board, const std::string& user, long long score);

 private:
  void Routes();
  Options options_;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<ScoreStore> store_;
  std::thread thread_;
  int port_ = 0;
  std::string caFile_, keyFile_, tokenFile_, releaseTokenFile_;
  std::string token_, releaseToken_;
};

}  // namespace service
