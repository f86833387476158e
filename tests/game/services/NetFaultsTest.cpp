// The leaderboard and the update check of a Cafebazaar build against a server on 127.0.0.1 that
// works, or fails in one way: error statuses (echoing the request, tokens and all), a refused
// connection, a server that never answers, a reply dripped one byte a second, garbage and
// truncated JSON, a 100 MB reply and a certificate nobody trusts. Each run ends with an empty
// board and no popup (the working one with a filled board and the popup), a logged line, no
// frame of the loop over the budget, and no token in any log line or in the run report.
#include <gtest/gtest.h>

#include "engine/net/Http.h"
#include "service/LeaderboardService.h"
#include "tests/game/services/NetFixture.h"

namespace {

using nlohmann::json;
using namespace net_test;

const std::string kBoardToken = "5e1f" + std::string(76, '7');
const std::string kReleaseToken =
    "eyJ" + std::string(55, 'Q') + "." + std::string(111, 'k') + "." + std::string(43, 'Z');

// Answers with the request it was sent, as a careless server's error page might.
TlsServer::Handler Echo(int status) {
  return [status](const httplib::Request& req, httplib::Response& res) {
    std::string body = "cannot serve " + req.method + " " + req.target + " " + req.body;
    for (auto& [k, v] : req.headers) body += " " + k + ": " + v;
    res.status = status;
    res.set_content(body, "text/plain");
  };
}

json BoardJson() { return BoardReply({{1, 90, "aa"}, {2, 80, "bb"}, {3, 70, "cc"}}); }

struct Fault {
  const char* name;
  std::function<TlsServer::Handler()> handler;  // null: refused or silent
  bool silent;
  friend void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }
};

class NetFaults : public NetTest, public testing::WithParamInterface<Fault> {};

TEST_P(NetFaults, EndInAnEmptyBoardNoPopupAndNoLeakedToken) {
  const Fault& f = GetParam();
  std::unique_ptr<TlsServer> server =
      f.handler ? std::make_unique<TlsServer>(f.handler()) : nullptr;
  SilentServer silent;
  TlsServer stranger(Reply(200, BoardJson().dump()));  // the certificate the game is told to trust
  std::string base = server     ? server->Url()
                     : f.silent ? "https://127.0.0.1:" + std::to_string(silent.port())
                                : "https://127.0.0.1:" + std::to_string(RefusedPort());
  bool untrusted = std::string(f.name) == "untrusted certificate";
  trusted = server && !untrusted ? server.get() : &stranger;
  WriteConfig({{"leaderboard", {{"baseUrl", base}, {"token", kBoardToken}}},
               {"update", {{"cafebazaarApi", base}, {"cafebazaarToken", kReleaseToken}}}});
  StartServices(Store::bazar);
  update().installedVersionCode = 1;
  OpenBoard(33);
  Settle(6);

  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(Loading());
  EXPECT_FALSE(update().popupShown());
  EXPECT_EQ(update().state(), game::CheckUpdate::State::Failed);
  EXPECT_GE(Problems(), 2) << AllLines();  // the board's and the check's failures
  std::string seen = AllLines() + Report();
  for (const std::string& token : {kBoardToken, kReleaseToken}) {
    EXPECT_EQ(seen.find(token), std::string::npos);
    EXPECT_EQ(seen.find(token.substr(20, 24)), std::string::npos) << "a piece of a token leaked";
  }
  std::printf("[ lines    ] %s", AllLines().c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetFaults,
    testing::Values(
        Fault{"404", [] { return Echo(404); }, false},
        Fault{"500", [] { return Echo(500); }, false}, Fault{"refused", nullptr, false},
        Fault{"never answers", nullptr, true},
        Fault{"one byte a second", [] { return Drip(BoardJson().dump(), 1000); }, false},
        Fault{"garbage", [] { return Reply(200, "\x89PNG\r\n\x1a\n<<garbage>>"); }, false},
        Fault{"truncated JSON", [] { return Reply(200, BoardJson().dump().substr(0, 40)); }, false},
        Fault{"100 MB reply", [] { return Huge(100u << 20, false); }, false},
        Fault{"untrusted certificate", [] { return Reply(200, BoardJson().dump()); }, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The working case, against the local service with a published release newer than this build.
TEST_F(NetTest, TheLocalServiceFillsTheBoardAndPublishesAnUpdate) {
  TempDir state;
  service::LeaderboardService s;
  service::LeaderboardService::Options o;
  o.stateDir = state.path();
  o.publishedVersionCode = 20000;
  o.publishedVersionName = "2.0.0";
  std::string error;
  ASSERT_TRUE(s.Start(o, error)) << error;
  for (int i = 0; i < 30; ++i) s.Seed(1, "u" + std::to_string(i), 10 + i);
  WriteConfig(
      {{"leaderboard", {{"baseUrl", s.baseUrl()}, {"tokenFile", s.tokenFile()}}},
       {"update", {{"cafebazaarApi", s.baseUrl()}, {"cafebazaarTokenFile", s.releaseTokenFile()}}},
       {"net", {{"caFile", s.caFile()}}}});
  StartServices(Store::bazar);
  OpenBoard(12);
  Settle(6);
  EXPECT_EQ(Rows().size(), 31u);
  EXPECT_TRUE(update().popupShown());
  EXPECT_TRUE(update().laterButton->activeInHierarchy());
  EXPECT_EQ(Problems(), 0) << AllLines();
  std::string seen = AllLines() + Report();
  EXPECT_EQ(seen.find(s.token()), std::string::npos);
  EXPECT_EQ(seen.find(s.releaseToken()), std::string::npos);
}

}  // namespace
