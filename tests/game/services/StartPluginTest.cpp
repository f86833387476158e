// The analytics gate: events reach the local log (a JSON line each in the data directory) once
// analytics is ready, and Cafebazaar builds drop them.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/StartPlugin.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::AnalyticsLog;
using game::GameMultiLang;
using game::StartPlugin;

// Each test builds its own objects through Start, while the analytics events sit in static state
// that outlives a test and has to be emptied here.
class StartPluginTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    AnalyticsLog::Clear();
  }
  // The store is chosen before the StartPlugin is added, because the tests read analyticsReady
  // straight after this call, with no frame run in between.
  StartPlugin* Start(GameMultiLang::AppStores store) {
    auto* lang = engine::Object::Create("GameMultiLang")->AddComponent<GameMultiLang>();
    lang->currentAppStore = store;
    return engine::Object::Create("StartPlugin")->AddComponent<StartPlugin>();
  }
};

// Only two events are sent here; the third, Enter with Splash, comes from starting the plugin. The
// member call and the static Send end up in the same list, in call order.
TEST_F(StartPluginTest, ReadyAnalyticsLogsEnterThenEveryEvent) {
  StartPlugin* p = Start(GameMultiLang::AppStores::playstore);
  EXPECT_TRUE(p->analyticsReady);
  p->SetAnalyticsEvent("Get Shield", "", 1);
  StartPlugin::Send("Win Level", "3", 1);
  ASSERT_EQ(AnalyticsLog::Events().size(), 3u);
  EXPECT_EQ(AnalyticsLog::Events()[0].name, "Enter");
  EXPECT_EQ(AnalyticsLog::Events()[0].parameterName, "Splash");
  EXPECT_EQ(AnalyticsLog::Events()[1].name, "Get Shield");
  EXPECT_EQ(AnalyticsLog::Events()[2].parameterName, "3");
  EXPECT_TRUE(log.Contains("Analytics event: Win Level (3 = 1)"));
}

// The empty list also shows that the Enter event of the start was dropped, not just the one sent
// here.
TEST_F(StartPluginTest, CafebazaarBuildsDropGatedEvents) {
  StartPlugin* p = Start(GameMultiLang::AppStores::bazar);
  EXPECT_FALSE(p->analyticsReady);
  p->SetAnalyticsEvent("Get Hat", "", 1);
  EXPECT_TRUE(AnalyticsLog::Events().empty());
}

// No StartPlugin is created, so the static Send has no instance to go through and must return
// without recording.
TEST_F(StartPluginTest, WithoutTheServiceEventsAreDropped) {
  StartPlugin::Send("Get Hat", "", 1);
  EXPECT_TRUE(AnalyticsLog::Events().empty());
}

TEST_F(StartPluginTest, EventsAreAppendedAsJsonLinesBesideTheSettingsStore) {
  auto dir = std::filesystem::temp_directory_path() / ("ironpost-an-" + std::to_string(getpid()));
  // The file is appended to, so lines left by an earlier run under the same process id would upset
  // the count.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(engine::Settings::OpenFile(dir.string()));
  EXPECT_EQ(AnalyticsLog::FilePath(), (dir / "analytics.jsonl").string());
  StartPlugin* p = Start(GameMultiLang::AppStores::myket);
  p->SetAnalyticsEvent("Get Hat", "", 1);
  engine::Settings::Close();
  std::ifstream in(dir / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "Enter");
  EXPECT_EQ(lines[1]["event"], "Get Hat");
  // An empty parameter is written as an empty string; a missing key would read as null and fail
  // here.
  EXPECT_EQ(lines[1]["parameter"], "");
  EXPECT_EQ(lines[1]["value"], 1);
  EXPECT_TRUE(lines[1]["time"].is_number_integer());
  std::filesystem::remove_all(dir);
}

}  // namespace
