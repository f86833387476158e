// The services config's store build section: the store from the file, the environment and the
// command line; the ad networks' identifiers checked for their form (a wrong one turns that
// network off with one line naming the field); a missing, unreadable or malformed file turns
// every network off with one line; identifiers never reach a log line or the report.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/ServicesReport.h"
#include "game/services/StoreBuildConfig.h"
#include "tests/game/services/AdsFixture.h"

namespace ads_test {
namespace {

using game::ServicesConfig;
using game::StoreBuildConfig;
using nlohmann::json;
using namespace testing_support;

json Config(const std::string& store = "playstore") {
  return ServicesConfigDir::AllNetworks(store, 0, 1, true);
}

// Every identifier of the test config, and pieces of them long enough to give one away.
std::vector<std::string> Secrets() {
  return {kUnitRewarded,
          kUnitBanner,
          kAppKeyB,
          kZoneB,
          kAppIdC,
          kPlacementC,
          kPushAppId,
          "1234567890123456",
          kAppKeyB.substr(0, 20),
          kZoneB.substr(0, 12),
          "utm_campaign=winter",
          kAppIdC.substr(0, 13),
          kPlacementC.substr(0, 13),
          kPushAppId.substr(0, 13)};
}

TEST_F(AdsTest, TheFileGivesIdentifiersAndEachNetworksBehaviourOverTheDefaults) {
  json doc = Config();
  doc["ads"]["rewarded"] = {{"fill", false}, {"latency", 2.5}, {"duration", 7}};
  doc["ads"]["networkB"]["fillRate"] = 0.25;
  doc["ads"]["networkB"]["latency"] = 0.5;
  doc["ads"]["networkC"]["showErrorRate"] = 1;
  ServicesConfig c;
  std::string error;
  ASSERT_TRUE(ServicesConfig::FromText(doc.dump(), c, error)) << error;
  const StoreBuildConfig& b = c.build;
  EXPECT_TRUE(b.networkA.usable() && b.networkB.usable() && b.networkC.usable());
  EXPECT_EQ(b.networkA.rewardedUnitId, kUnitRewarded);
  EXPECT_EQ(b.networkA.bannerUnitId, kUnitBanner);
  EXPECT_EQ(b.networkB.rewardedZoneId, kZoneB);
  EXPECT_EQ(b.networkC.rewardedPlacementId, kPlacementC);
  EXPECT_EQ(b.pushAppId, kPushAppId);
  auto a = StoreBuildConfig::Simulation(c, b.networkA.simulation);
  auto nb = StoreBuildConfig::Simulation(c, b.networkB.simulation);
  auto nc = StoreBuildConfig::Simulation(c, b.networkC.simulation);
  EXPECT_FLOAT_EQ(a.fillRate, 0);
  EXPECT_FLOAT_EQ(a.latency, 2.5f);
  EXPECT_FLOAT_EQ(a.duration, 7);
  EXPECT_FLOAT_EQ(nb.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(nb.latency, 0.5f);
  EXPECT_FLOAT_EQ(nc.showErrorRate, 1);

  // The environment beats both, for every network.
  setenv("IRONPOST_ADS_FILL", "1", 1);
  setenv("IRONPOST_ADS_LATENCY", "0.1", 1);
  c.ApplyEnvironment();
  for (auto* n : {&c.build.networkA.simulation, &c.build.networkB.simulation}) {
    auto s = StoreBuildConfig::Simulation(c, *n);
    EXPECT_FLOAT_EQ(s.fillRate, 1);
    EXPECT_FLOAT_EQ(s.latency, 0.1f);
  }
  unsetenv("IRONPOST_ADS_FILL");
  unsetenv("IRONPOST_ADS_LATENCY");
}

struct BadId {
  const char* network;  // "networkA", ...
  const char* field;
  json value;
  const char* off;  // the network that goes off: "A", "B" or "C"
};

class BadIdentifierTest : public AdsTest, public testing::WithParamInterface<BadId> {};

TEST_P(BadIdentifierTest, AMalformedIdentifierTurnsItsNetworkOffWithOneLine) {
  const BadId& c = GetParam();
  json doc = Config(std::string(c.off) == "C" ? "bazar" : "playstore");
  if (c.value.is_null())
    doc["ads"][c.network].erase(c.field);
  else
    doc["ads"][c.network][c.field] = c.value;
  AdManager* ads = Start(doc);
  RunSeconds(0.2f);
  std::string line =
      std::string("Ad network ") + c.off + " is off: \"ads." + c.network + "." + c.field + "\"";
  EXPECT_EQ(log.Count(line), 1) << line;
  EXPECT_EQ(log.Count("Ad network"), 1);
  if (c.value.is_string()) {
    for (const auto& l : log.Lines())
      EXPECT_EQ(l.find(c.value.get<std::string>()), std::string::npos) << l;
  }
  std::string off = c.off;
  EXPECT_EQ(A().enabled(), off != "A");
  EXPECT_EQ(B().enabled(), off != "B");
  EXPECT_EQ(C().enabled(), off != "C");
  // The store's other network still serves; with C off Cafebazaar builds have none.
  ads->LoadRewardedAd(10, false);
  EXPECT_EQ(game::ads::AdVideo::Network(), off == "A" ? "B" : off == "B" ? "A" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BadIdentifierTest,
    testing::Values(
        BadId{"networkA", "rewardedUnitId", "na-app-pub-123456789012345/1234567890", "A"},
        BadId{"networkA", "rewardedUnitId", "xx-app-pub-1234567890123456/1234567890", "A"},
        BadId{"networkA", "rewardedUnitId", "na-app-pub-1234567890123456-1234567890", "A"},
        BadId{"networkA", "rewardedUnitId", nullptr, "A"},
        BadId{"networkA", "bannerUnitId", "na-app-pub-1234567890123456/12345", "A"},
        BadId{"networkA", "rewardedUnitId", 12345, "A"},
        BadId{"networkB", "appKey", std::string(69, 'q'), "B"},
        BadId{"networkB", "appKey", std::string(70, 'Q'), "B"},
        BadId{"networkB", "rewardedZoneId", "5f1e0c9a2b3d4e6f70819a2g", "B"},
        BadId{"networkB", "rewardedZoneId", nullptr, "B"},
        BadId{"networkC", "appId", "3f2b6a1c9d4e4f7a8b2c1d0e9f8a7b6c0000", "C"},
        BadId{"networkC", "rewardedPlacementId", "7c6b5a4d-3e2f-4a1b-9c8d-7e6f5a4b3c2", "C"},
        BadId{"networkC", "latency", -1, "C"}),
    [](const auto& info) {
      return std::string(info.param.network) + "_" + info.param.field + "_" +
             std::to_string(info.index);
    });

TEST_F(AdsTest, AMalformedPushAppIdLeavesPushOffWithOneLine) {
  json doc = Config();
  doc["push"]["appId"] = "not-a-uuid";
  ServicesConfig c;
  std::string error;
  ASSERT_TRUE(ServicesConfig::FromText(doc.dump(), c, error)) << error;
  EXPECT_TRUE(c.build.pushAppId.empty());
  EXPECT_EQ(c.build.pushProblem, "\"push.appId\" is not a UUID");
}

enum class FileFault { missing, unreadable, malformedJson, wrongStore, wrongType };

std::string FaultName(FileFault f) {
  static const char* names[] = {"Missing", "Unreadable", "MalformedJson", "WrongStore",
                                "WrongType"};
  return names[static_cast<int>(f)];
}

class BadFileTest : public AdsTest, public testing::WithParamInterface<FileFault> {};

TEST_P(BadFileTest, AConfigThatCannotBeUsedTurnsEveryNetworkOffWithOneLine) {
  switch (GetParam()) {
    case FileFault::missing:
      break;
    case FileFault::unreadable:
      std::filesystem::create_directories(services->file());  // a folder where the file goes
      break;
    case FileFault::malformedJson:
      services->WriteText(Config().dump().substr(0, 80));
      break;
    case FileFault::wrongStore: {
      json doc = Config();
      doc["appStore"] = "amazon";
      services->Write(doc);
      break;
    }
    case FileFault::wrongType: {
      json doc = Config();
      doc["ads"]["rewarded"] = 3;
      services->Write(doc);
      break;
    }
  }
  AdManager* ads = StartServices();
  RunSeconds(0.5f);
  EXPECT_FALSE(A().enabled() || B().enabled() || C().enabled());
  int lines = log.Count("Services config") + log.Count("Ad network") + log.Count("ad network");
  EXPECT_EQ(lines, 1) << testing::PrintToString(log.Lines());
  EXPECT_EQ(GameMultiLang::CurrentAppStore(), GameMultiLang::AppStores::playstore);
  // The game goes on: a request tells the player there is no ad.
  ads->LoadRewardedAd(10, false);
  EXPECT_FALSE(AdManager::VideoShowing());
  EXPECT_EQ(ToastText(), AdManager::kNoAdEnglish);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadFileTest,
                         testing::Values(FileFault::missing, FileFault::unreadable,
                                         FileFault::malformedJson, FileFault::wrongStore,
                                         FileFault::wrongType),
                         [](const auto& info) { return FaultName(info.param); });

// HOME on a folder this user cannot enter (another user's, a broken mount): no configuration,
// one line, and the game starts. Run as an unprivileged user, since root enters anything; no
// fixture, so the child forks from a process with no thread of ours.
TEST(ServicesConfigFileTest, AnUnreadableConfigFolderIsNoConfig) {
  auto home =
      std::filesystem::temp_directory_path() / ("ironpost-home-" + std::to_string(getpid()));
  std::filesystem::create_directories(home / ".config" / "ironpost");
  {
    std::ofstream(home / ".config" / "ironpost" / "services.json")
        << R"({"ads": {"rewarded": {"fill": false}}})";
  }
  std::filesystem::permissions(home, std::filesystem::perms::owner_all);
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    try {
      engine::LogCapture childLog;
      unsetenv("XDG_CONFIG_HOME");
      setenv("HOME", home.c_str(), 1);
      ServicesConfig c = ServicesConfig::Load();
      if (!c.rewarded.fill) _exit(1);
      if (childLog.Lines().size() != 1 || !childLog.Contains("cannot be reached")) _exit(2);
      // Its line is said: the ad manager adds no "no config" line of its own.
      if (c.build.fileState != StoreBuildConfig::FileState::unusable) _exit(5);
      // Resources under such a folder are simply not found.
      engine::Resources::SetRoot((home / "assets").string());
      if (!engine::Resources::FindFile("scenes/Loading", {".json"}).empty()) _exit(3);
    } catch (...) {
      _exit(4);  // what the game would have died of
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::remove_all(home);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(AdsTest, TheStoreComesFromTheFileThenTheEnvironmentThenTheCommandLine) {
  services->Write(Config("myket"));
  StartServices();
  EXPECT_EQ(GameMultiLang::CurrentAppStore(), GameMultiLang::AppStores::myket);
  EXPECT_EQ(GameMultiLang::Instance->currentLanguage, GameMultiLang::Language::Farsi);

  engine::Engine::Reset();
  setenv("IRONPOST_APP_STORE", "bazar", 1);
  StartServices();
  EXPECT_EQ(GameMultiLang::CurrentAppStore(), GameMultiLang::AppStores::bazar);

  engine::Engine::Reset();
  game::SetCommandLineStore("playstore");
  StartServices();
  EXPECT_EQ(GameMultiLang::CurrentAppStore(), GameMultiLang::AppStores::playstore);
  unsetenv("IRONPOST_APP_STORE");

  // Named nowhere: the scene's value stands.
  engine::Engine::Reset();
  json doc = Config();
  doc.erase("appStore");
  services->Write(doc);
  engine::Object* o = engine::Object::Create("Lang");
  o->BeginConstruction();
  o->AddComponent<GameMultiLang>()->currentAppStore = GameMultiLang::AppStores::myket;
  o->EndConstruction();
  EXPECT_EQ(GameMultiLang::CurrentAppStore(), GameMultiLang::AppStores::myket);
}

TEST_F(AdsTest, IdentifiersNeverReachALogLineOrTheReport) {
  // Every path that logs: start-up on each store, loads, shows, closes, errors, the banner,
  // the advertiser link, a request with nothing to show, a malformed identifier.
  for (const char* store : {"playstore", "myket", "bazar"}) {
    engine::Engine::Reset();
    json doc = Config(store);
    doc["ads"]["networkB"]["showErrorRate"] = 0;
    AdManager* ads = Start(doc);
    RunSeconds(0.3f);
    ads->ShowBanner();
    ads->OpenAdUrl();
    ads->LoadRewardedAd(5, false);
    RunSeconds(0.2f);
    TapClose();
    RunSeconds(0.3f);
    ads->LoadRewardedAd(5, true);
    RunSeconds(1.2f);
    A().simulation().fillRate = B().simulation().fillRate = C().simulation().fillRate = 0;
    ads->rewardedAd.reset();
    ads->networkBRewardResponseId.clear();
    ads->LoadRewardedAd(5, false);
    RunSeconds(0.3f);
    nlohmann::ordered_json report;
    game::WriteServicesReport(report);
    for (const auto& s : Secrets()) EXPECT_EQ(report.dump().find(s), std::string::npos) << s;
  }
  engine::Engine::Reset();
  json doc = Config();
  doc["ads"]["networkA"]["rewardedUnitId"] = kUnitRewarded + "0";
  Start(doc);
  RunSeconds(0.3f);
  auto lines = log.Lines();
  ASSERT_GT(lines.size(), 20u);
  for (const auto& line : lines)
    for (const auto& s : Secrets()) EXPECT_EQ(line.find(s), std::string::npos) << line;
}

}  // namespace
}  // namespace ads_test
