/*
 * Serves a small HTTPS leaderboard from a background thread. Start prepares the state directory,
 * the access tokens, the certificate and the score store in that order, then registers the routes,
 * binds the port and begins listening; a failed step returns false with a reason. A score request
 * is checked first (the token where one is required, then the form of each field), and only then
 * turned into numbers and passed to the store, whose rows go back as JSON. Stop ends the listening
 * thread before the server is released.
 */
#include "service/LeaderboardService.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "service/ScoreStore.h"
#include "service/TlsIdentity.h"

namespace service {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Undoes form encoding: "a%20b+c" becomes "a b c". A percent sign without two hex digits after it
// is kept as it is, so "50%" stays "50%" and stoi is given valid hex only.
std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() &&
               std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// "a=1&b=2" into a map (the first of repeated names wins).
std::map<std::string, std::string> Fields(const std::string& text) {
  std::map<std::string, std::string> out;
  std::stringstream ss(text);
  std::string pair;
  while (std::getline(ss, pair, '&')) {
    // A piece without '=' becomes a name with an empty value, since substr up to npos takes the
    // whole piece.
    size_t eq = pair.find('=');
    std::string k = Decode(pair.substr(0, eq));
    std::string v = eq == std::string::npos ? "" : Decode(pair.substr(eq + 1));
    out.emplace(std::move(k), std::move(v));
  }
  return out;
}

std::string QueryOf(const httplib::Request& req) {
  // The raw target is used so that names and values are decoded once, by Fields, and query fields
  // stay apart from those in a POST body.
  size_t q = req.target.find('?');
  return q == std::string::npos ? "" : req.target.substr(q + 1);
}

// The length limit keeps later conversions in range: nine digits reach at most 999999999, which
// fits a 32-bit int.
bool Digits(const std::string& s, size_t maxLen) {
  if (s.empty() || s.size() > maxLen) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool UserId(const std::string& s) {
  if (s.empty() || s.size() > 32) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// An empty expected value matches nothing. The sizes must agree before CRYPTO_memcmp reads both
// buffers; its running time does not depend on where they differ.
bool SameSecret(const std::string& given, const std::string& expected) {
  return !expected.empty() && given.size() == expected.size() &&
         CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
  Reply(res, status, {{"error", why}});
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The file's first line, or a fresh value written there when the file is missing or empty.
bool KeptSecret(const std::string& path, const std::function<std::string()>& make,
                std::string& out) {
  std::ifstream in(path);
  // getline drops the newline written below, so a kept value reads back exactly as it was made.
  if (in && std::getline(in, out) && !out.empty()) return true;
  out = make();
  return WritePrivateFile(path, out + "\n");
}

}  // namespace

LeaderboardService::LeaderboardService() = default;
// A std::thread destroyed while still joinable ends the program, hence the Stop.
LeaderboardService::~LeaderboardService() { Stop(); }

bool LeaderboardService::Start(const Options& options, std::string& error) {
  options_ = options;
  std::error_code ec;
  fs::path dir =
      options.stateDir.empty() ? fs::path("leaderboard-service") : fs::path(options.stateDir);
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make " + dir.string() + ": " + ec.message();
    return false;
  }
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  dir = fs::absolute(dir, ec);  // the printed settings work from any directory
  caFile_ = (dir / "cert.pem").string();
  keyFile_ = (dir / "key.pem").string();
  tokenFile_ = (dir / "token").string();
  releaseTokenFile_ = (dir / "release-token").string();
  // Both tokens outlive a restart, while the certificate below is made anew on each Start.
  if (!KeptSecret(
          tokenFile_, [] { return RandomHex(80); }, token_) ||
      !KeptSecret(
          releaseTokenFile_,
          [] {
            return RandomBase64Url(58) + "." + RandomBase64Url(111) + "." + RandomBase64Url(43);
          },
          releaseToken_)) {
    error = "cannot keep the access tokens in " + dir.string();
    return false;
  }
  TlsIdentity id;
  if (!TlsIdentity::MakeSelfSigned(options.host, 30, id, error)) return false;
  // The temporary stream closes at the end of this statement, so the certificate is written out
  // before SSLServer loads it by path.
  std::ofstream(caFile_, std::ios::trunc) << id.certificatePem;
  if (!WritePrivateFile(keyFile_, id.privateKeyPem)) {
    error = "cannot write " + keyFile_;
    return false;
  }
  store_ = std::make_unique<ScoreStore>();
  if (!store_->Open((dir / "scores.sqlite3").string(), error)) return false;

  server_ = std::make_unique<httplib::SSLServer>(caFile_.c_str(), keyFile_.c_str());
  if (!server_->is_valid()) {
    error = "the TLS server could not start";
    return false;
  }
  server_->set_payload_max_length(64 * 1024);
  server_->set_read_timeout(5);
  server_->set_write_timeout(5);
  // Stopping waits for idle connections: keep them briefly.
  server_->set_keep_alive_timeout(1);
  Routes();
  // Binding happens here rather than on the thread, so port_ holds the real port when Start
  // returns and a failure can be reported.
  if (options.port == 0)
    port_ = server_->bind_to_any_port(options.host);
  else
    port_ = server_->bind_to_port(options.host, options.port) ? options.port : -1;
  if (port_ <= 0) {
    error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return true;
}

// stop() makes listen_after_bind return, the join waits for that, and only then may the server go,
// as the thread uses it. A second call finds nothing to do. The store stays open.
void LeaderboardService::Stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string LeaderboardService::baseUrl() const {
  return "https://" + options_.host + ":" + std::to_string(port_);
}

std::string LeaderboardService::ConfigurationLine() const {
  std::string b = baseUrl();
  return "IRONPOST_CA_FILE=" + caFile_ + " IRONPOST_LEADERBOARD_URL=" + b +
         " IRONPOST_LEADERBOARD_TOKEN_FILE=" + tokenFile_ + " IRONPOST_CONTENT_SERVICE=" + b +
         " IRONPOST_CAFEBAZAAR_API=" + b + " IRONPOST_CAFEBAZAAR_TOKEN_FILE=" + releaseTokenFile_;
}

// Stamped with the current time, so a seeded score counts in the weekly ranking too. False until
// Start has opened the store.
bool LeaderboardService::Seed(int board, const std::string& user, long long score) {
  return store_ && store_->Submit(board, user, score, Now());
}

void LeaderboardService::Routes() {
  auto& s = *server_;
  if (options_.log)
    s.set_logger([log = options_.log](const httplib::Request& req, const httplib::Response& res) {
      // path comes without the query, which would carry the token.
      log(req.method + " " + req.path + " " + std::to_string(res.status));
    });

  s.Post(R"(/v1/tp_cnt/set_score/?)", [this](const httplib::Request& req, httplib::Response& res) {
    auto query = Fields(QueryOf(req));
    if (!SameSecret(query["token"], token_)) return Refuse(res, 403, "bad token");
    auto form = Fields(req.body);
    // operator[] gives an empty string for a missing field, which the checks below turn down.
    // Later insertions leave references into a std::map valid.
    const std::string& board = form["game_setup_id"];
    const std::string& score = form["score"];
    const std::string& user = form["user_hash_id"];
    if (!Digits(board, 6) || !Digits(score, 9) || !UserId(user))
      return Refuse(res, 400, "game_setup_id, score and user_hash_id are required");
    int b = std::stoi(board);
    long long sc = std::stoll(score);
    if (!store_->Submit(b, user, sc, Now())) return Refuse(res, 500, "not stored");
    // The reply gives the player's best, not the score just sent: after 500, a submission of 300
    // still answers 500.
    ScoreRow me = store_->Player(b, ScoreStore::Period::Total, user, Now());
    Reply(res, 200, {{"status", "ok"}, {"rank", me.rank}, {"score", me.score}});
  });

  s.Get(R"(/v1/tp_cnt/get_lbd/(\d{1,6})/?)",
        [this](const httplib::Request& req, httplib::Response& res) {
          auto query = Fields(QueryOf(req));
          const std::string& type = query["lbd_type"];
          const std::string& user = query["hash"];
          if ((type != "total" && type != "weekly") || !UserId(user))
            return Refuse(res, 400, "lbd_type (total or weekly) and hash are required");
          // The route pattern admits one to six digits, so the number fits an int.
          int board = std::stoi(req.matches[1].str());
          auto period = type == "weekly" ? ScoreStore::Period::Week : ScoreStore::Period::Total;
          json rows = json::array();
          for (auto& r : store_->Top(board, period, options_.boardLimit, Now()))
            rows.push_back({{"rank", r.rank}, {"score", r.score}, {"user_id", r.user}});
          // Asked for separately because the player may rank below boardLimit: with a limit of
          // 100, someone at rank 250 is missing from rows.
          ScoreRow me = store_->Player(board, period, user, Now());
          Reply(res, 200,
                {{"leader_board", rows},
                 {"user", {{"rank", me.rank}, {"score", me.score}, {"user_id", me.user}}}});
        });

  s.Get("/v1/apps/releases/last-published", [this](const httplib::Request& req,
                                                   httplib::Response& res) {
    if (!SameSecret(req.get_header_value("CAFEBAZAAR-PISHKHAN-API-SECRET"), releaseToken_))
      return Refuse(res, 403, "bad token");
    if (options_.publishedVersionCode <= 0) return Refuse(res, 404, "nothing published");
    Reply(res, 200,
          {{"release",
            {{"packages", json::array({{{"version_code", options_.publishedVersionCode},
                                        {"version_name", options_.publishedVersionName}}})}}}});
  });

  s.Get(R"(/v1/content/appstores/myket/([A-Za-z0-9_.]{1,100})/)", [this](
                                                                      const httplib::Request& req,
                                                                      httplib::Response& res) {
    // Another package name gets the same 404 as a missing release.
    if (req.matches[1].str() != options_.packageName || options_.publishedVersionCode <= 0)
      return Refuse(res, 404, "nothing published");
    Reply(res, 200,
          {{"releases",
            json::array({{{"versions",
                           json::array({{{"versionCode", options_.publishedVersionCode},
                                         {"versionNumber", options_.publishedVersionName}}})}}})}});
  });
}

}  // namespace service
