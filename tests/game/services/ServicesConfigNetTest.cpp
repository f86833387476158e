// The network part of the services configuration: nothing configured by default, the file's
// sections, environment overrides, tokens read from files, and bad values refused without the
// token's value appearing anywhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/services/ServicesConfig.h"
#include "tests/netsupport/TestServers.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::ServicesConfig;

// Gives each test a config directory of its own. A test writes services.json with File, sets
// variables over it, calls Load and then checks both the values and the captured log.
class ServicesConfigNet : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    // File opens a stream, which does not create folders, so the folder must exist first.
    std::filesystem::create_directories(dir.path() + "/ironpost");
  }
  void TearDown() override {
    // Lists each override the tests here set; a test that sets another one must add it, or the
    // value leaks into later tests.
    for (const char* v : {"IRONPOST_LEADERBOARD_URL", "IRONPOST_LEADERBOARD_TOKEN",
                          "IRONPOST_CAFEBAZAAR_TOKEN_FILE", "IRONPOST_NET_TIMEOUT",
                          "IRONPOST_LEADERBOARD_SURVIVAL", "IRONPOST_CONTENT_SERVICE"})
      unsetenv(v);
    unsetenv("XDG_CONFIG_HOME");
    EngineTest::TearDown();
  }
  // Opening the stream truncates, so each call replaces the previous text. The temporary stream
  // closes at the end of the statement, so a Load that follows reads the complete file.
  void File(const std::string& text) {
    std::ofstream(dir.path() + "/ironpost/services.json") << text;
  }
  // Joins what was logged since the capture began, so one search can cover several loads in the
  // same test.
  std::string Lines() {
    std::string all;
    for (auto& l : log.Lines()) all += l + "\n";
    return all;
  }
  net_test::TempDir dir;
};

TEST_F(ServicesConfigNet, NothingIsConfiguredByDefault) {
  ServicesConfig c = ServicesConfig::Load();
  EXPECT_EQ(c.leaderboard.baseUrl, "");
  EXPECT_EQ(c.leaderboard.token, "");
  EXPECT_EQ(c.update.cafebazaarApi, "");
  EXPECT_EQ(c.update.cafebazaarToken, "");
  EXPECT_EQ(c.update.contentService, "");
  EXPECT_EQ(c.net.caFile, "");
  // The reply limit has a value even with nothing configured: 1u << 20 is 1048576 bytes.
  EXPECT_EQ(c.HttpOptions().maxReplyBytes, 1u << 20);
}

TEST_F(ServicesConfigNet, TheFileThenTheEnvironmentThenTokenFiles) {
  std::string tokenFile = dir.path() + "/release-token";
  // The file ends in a newline but the expected token does not, so reading it must strip the line
  // end.
  std::ofstream(tokenFile) << "abc.def.ghi\n";
  // totalTimeout and survivalBoard are given here and again in the environment, while
  // connectTimeout and campaignBoard are given only here and must come through unchanged.
  File(R"({"net": {"caFile": "/etc/x.pem", "connectTimeout": 2, "totalTimeout": 4},
           "leaderboard": {"baseUrl": "https://lb.example", "token": "t0k3n-from-file",
                           "campaignBoard": 11, "survivalBoard": 12},
           "update": {"cafebazaarApi": "https://api.example", "myketPage": "https://m.example/app/"}})");
  setenv("IRONPOST_LEADERBOARD_URL", "https://other.example:8443", 1);
  setenv("IRONPOST_CAFEBAZAAR_TOKEN_FILE", tokenFile.c_str(), 1);
  // Seconds in the config become milliseconds in the HTTP options: 7.5 replaces the file's 4 and
  // gives 7500, while the connect timeout of 2 gives 2000.
  setenv("IRONPOST_NET_TIMEOUT", "7.5", 1);
  setenv("IRONPOST_LEADERBOARD_SURVIVAL", "21", 1);
  ServicesConfig c = ServicesConfig::Load();
  EXPECT_EQ(c.leaderboard.baseUrl, "https://other.example:8443");
  EXPECT_EQ(c.leaderboard.token, "t0k3n-from-file");
  EXPECT_EQ(c.leaderboard.campaignBoard, 11);
  EXPECT_EQ(c.leaderboard.survivalBoard, 21);
  EXPECT_EQ(c.update.cafebazaarToken, "abc.def.ghi");
  EXPECT_EQ(c.update.myketPage, "https://m.example/app/");
  EXPECT_EQ(c.HttpOptions().caFile, "/etc/x.pem");
  EXPECT_EQ(c.HttpOptions().connectTimeoutMs, 2000);
  EXPECT_EQ(c.HttpOptions().totalTimeoutMs, 7500);
  EXPECT_TRUE(log.Lines().empty()) << Lines();
}

TEST_F(ServicesConfigNet, BadValuesAreRefusedAndNoTokenIsEchoed) {
  File(R"({"leaderboard": {"baseUrl": "http://plain.example", "token": "s3cr3t-value-123"}})");
  ServicesConfig c = ServicesConfig::Load();
  EXPECT_EQ(c.leaderboard.baseUrl, "");  // the whole file is refused
  EXPECT_EQ(c.leaderboard.token, "");
  EXPECT_NE(Lines().find("leaderboard.baseUrl"), std::string::npos) << Lines();
  // The result of this load is not looked at; it only adds to the log that the last check
  // searches.
  File(R"({"leaderboard": {"token": 42}})");
  ServicesConfig::Load();
  // The https address is acceptable by itself, yet it comes back empty because the negative
  // timeout refuses the file.
  File(R"({"update": {"contentService": "https://c.example"}, "net": {"totalTimeout": -1}})");
  EXPECT_EQ(ServicesConfig::Load().update.contentService, "");
  setenv("IRONPOST_LEADERBOARD_TOKEN", "env-s3cr3t-token-456", 1);
  setenv("IRONPOST_CONTENT_SERVICE", "ftp://c.example", 1);
  setenv("IRONPOST_NET_TIMEOUT", "forever", 1);
  // An empty object leaves the environment as the only source. Its values are judged one by one:
  // the token is kept although the address and the timeout beside it are refused.
  File("{}");
  c = ServicesConfig::Load();
  EXPECT_EQ(c.leaderboard.token, "env-s3cr3t-token-456");
  EXPECT_EQ(c.update.contentService, "");
  EXPECT_EQ(c.net.totalTimeout, 20);
  File(R"({"leaderboard": {"tokenFile": "/nonexistent/token"}})");
  // Without this the environment could still supply a token, and the empty result would not show
  // what an unreadable token file gives.
  unsetenv("IRONPOST_LEADERBOARD_TOKEN");
  EXPECT_EQ(ServicesConfig::Load().leaderboard.token, "");
  EXPECT_NE(Lines().find("/nonexistent/token"), std::string::npos);
  // Both test tokens contain this piece, so one search over the whole log covers the file's token
  // and the environment's.
  EXPECT_EQ(Lines().find("s3cr3t"), std::string::npos) << Lines();
}

}  // namespace
