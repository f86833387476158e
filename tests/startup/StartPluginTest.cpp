// Start-up services: network A's client, push, the notification permission and the analytics
// check that ends on the worker thread; the gate that drops events until analytics is ready;
// Cafebazaar builds that start nothing.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/platform/Permissions.h"
#include "game/services/PushService.h"
#include "game/services/StartPlugin.h"
#include "game/services/ads/NetworkA.h"
#include "tests/startup/StartupFixture.h"

namespace startup_test {
namespace {

using game::StartPlugin;
using testing_support::kPushAppId;

// Start-up is run against a config per store, and its effects are read from the analytics log, the
// permission requests, the push and ad services and the captured log. Both ways of sending an
// event, the member and the static Send, depend on the analyticsReady flag, which the dependency
// check sets on the worker thread. Start-up records an "Enter" event of its own when that check
// succeeds, so it comes first in the list. Tests write the config before adding the service and
// drain the worker before judging the final state.
TEST_F(StartupTest, TheAnalyticsCheckEndsOnTheWorkerAndOpensTheGate) {
  Configure("playstore");
  // Holds the worker until the test lets go, so the check is surely still under way.
  std::promise<void> release;
  // A shared future can be copied into the job's capture, while a plain std::future can only be
  // moved.
  std::shared_future<void> released = release.get_future().share();
  std::thread::id worker;
  // Posted before the service is added: jobs run in order, so the analytics check queues up behind
  // this one. The thread id is written by reference and is read only after the drain.
  engine::Worker::Post([released, &worker] {
    worker = std::this_thread::get_id();
    released.wait();
  });
  StartPlugin* p = Add<StartPlugin>("StartPlugin");
  EXPECT_FALSE(p->analyticsReady.load());
  // Sent before the check completes: lost.
  p->SetAnalyticsEvent("Win Level", "1", 1);
  // This has to come before the drain, which would otherwise wait forever for the blocked job.
  release.set_value();
  engine::Worker::Drain();
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_TRUE(p->analyticsReady.load());
  EXPECT_TRUE(log.Contains("Analytics is ready"));
  p->SetAnalyticsEvent("Get Shield", "", 1);
  StartPlugin::Send("Win Level", "3", 1);
  auto events = game::AnalyticsLog::Events();
  // "Enter", "Get Shield" and the second "Win Level" make three. The early one with parameter "1"
  // is absent, so the gate discards events instead of holding them back for later.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "Enter");
  EXPECT_EQ(events[0].parameterName, "Splash");
  EXPECT_EQ(events[0].value, 1);
  EXPECT_EQ(events[1].name, "Get Shield");
  EXPECT_EQ(events[2].parameterName, "3");
  EXPECT_TRUE(log.Contains("Analytics event: Win Level (3 = 1)"));
}

// The main thread keeps reading the flag (every gated event does) while the worker sets it.
TEST_F(StartupTest, TheGateIsReadWhileTheCheckEndsOnTheWorker) {
  Configure("playstore");
  StartPlugin* p = Add<StartPlugin>("StartPlugin");
  // A deadline turns a gate that never opens into a failed assertion instead of an endless loop.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!p->analyticsReady.load() && std::chrono::steady_clock::now() < end)
    p->SetAnalyticsEvent("Win Level", "1", 1);
  engine::Worker::Drain();
  ASSERT_TRUE(p->analyticsReady.load());
  auto names = EventNames();
  ASSERT_FALSE(names.empty());
  // How many "Win Level" events get through depends on timing, so only the first name is fixed.
  // "Enter" must be recorded before the flag is raised, or an event from the loop could slip in
  // ahead of it.
  EXPECT_EQ(names.front(), "Enter");
}

TEST_F(StartupTest, StartUpStartsNetworkAsClientAndPushWithItsAppId) {
  Configure("myket");
  Add<StartPlugin>("StartPlugin");
  RunSeconds(0.1f);
  EXPECT_TRUE(game::ads::NetworkA::Get().initialized());
  EXPECT_TRUE(game::PushService::initialized());
  EXPECT_EQ(game::PushService::appId(), kPushAppId);
  EXPECT_EQ(engine::Permissions::Requested(),
            std::vector<std::string>{StartPlugin::kNotificationPermission});
}

TEST_F(StartupTest, CafebazaarBuildsStartNothingAndDropEveryGatedEvent) {
  Configure("bazar");
  StartPlugin* p = Add<StartPlugin>("StartPlugin");
  // Time and a drain give anything started by mistake the chance to show up before the checks that
  // nothing did.
  RunSeconds(0.5f);
  engine::Worker::Drain();
  EXPECT_FALSE(p->analyticsReady.load());
  EXPECT_TRUE(engine::Permissions::Requested().empty());
  EXPECT_FALSE(game::PushService::initialized());
  EXPECT_FALSE(game::ads::NetworkA::Get().initialized());
  p->SetAnalyticsEvent("Buy Gun", "2", 1);
  StartPlugin::Send("Get Hat", "", 1);
  // Empty means that start-up's own "Enter" is missing too, not just the two events sent here.
  EXPECT_TRUE(game::AnalyticsLog::Events().empty());
  EXPECT_FALSE(log.Contains("Buy Gun"));
}

// The answer goes into the config as the simulated reply, and the line is the log text expected
// for it.
struct PermissionCase {
  const char* answer;
  const char* line;
};

TEST_F(StartupTest, TheNotificationPermissionsThreeAnswersAreLogged) {
  for (PermissionCase c :
       {PermissionCase{"granted",
                       "android.permission.POST_NOTIFICATIONS "
                       "PermissionCallbacks_PermissionGranted"},
        PermissionCase{"denied",
                       "android.permission.POST_NOTIFICATIONS "
                       "PermissionCallbacks_PermissionDenied"},
        PermissionCase{"deniedDontAskAgain",
                       "android.permission.POST_NOTIFICATIONS PermissionDeniedAndDontAskAgain"}}) {
    SCOPED_TRACE(c.answer);
    // Each case needs a fresh engine and an empty log: a second StartPlugin would remove itself,
    // and the count below must see one answer only.
    engine::Engine::Reset();
    log.Clear();
    Configure("playstore", [&](nlohmann::json& j) {
      j["permissions"] = {{"postNotifications", c.answer}};
    });
    Add<StartPlugin>("StartPlugin");
    EXPECT_FALSE(log.Contains("android.permission.POST_NOTIFICATIONS"));  // a frame later
    RunFrames(1);
    // Counting by the permission's name also rules out a second answer logged beside the expected
    // one.
    EXPECT_EQ(log.Count("android.permission.POST_NOTIFICATIONS"), 1);
    EXPECT_TRUE(log.Contains(c.line));
  }
}

TEST_F(StartupTest, AFailedDependencyCheckKeepsTheGateClosed) {
  // The tweak runs after the full config is built, so it replaces the whole analytics section and
  // leaves the other services as they were.
  Configure("playstore", [](nlohmann::json& j) { j["analytics"] = {{"dependencies", "missing"}}; });
  StartPlugin* p = Add<StartPlugin>("StartPlugin");
  engine::Worker::Drain();
  // After the drain the check has finished, so false here is its result and not a check still
  // under way.
  EXPECT_FALSE(p->analyticsReady.load());
  EXPECT_TRUE(log.Contains("Could not resolve all analytics dependencies: UnavailableMissing"));
  p->SetAnalyticsEvent("Get Hat", "", 1);
  EXPECT_TRUE(game::AnalyticsLog::Events().empty());
}

TEST_F(StartupTest, ASecondStartPluginStartsNothingAgain) {
  Configure("playstore");
  StartPlugin* first = Add<StartPlugin>("StartPlugin");
  // Lets the first service finish and record its "Enter", so that another one could only come from
  // the second.
  engine::Worker::Drain();
  engine::Ref<engine::Object> second = engine::Object::Create("Second");
  second->AddComponent<StartPlugin>();
  RunFrames(2);
  engine::Worker::Drain();
  EXPECT_FALSE(second);
  EXPECT_EQ(StartPlugin::instance.get(), first);
  EXPECT_EQ(engine::Permissions::Requested().size(), 1u);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"Enter"});
}

TEST_F(StartupTest, EventsAreAppendedAsJsonLinesBesideTheSettingsStore) {
  // The process id keeps runs side by side out of each other's folder, and the removal below
  // clears leftovers from an earlier run with the same id.
  auto dir = std::filesystem::temp_directory_path() / ("ironpost-an-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(engine::Settings::OpenFile(dir.string()));
  // Opening the settings store is enough to place the analytics file in the same folder.
  EXPECT_EQ(game::AnalyticsLog::FilePath(), (dir / "analytics.jsonl").string());
  Configure("myket");
  StartPlugin* p = Add<StartPlugin>("StartPlugin");
  engine::Worker::Drain();
  p->SetAnalyticsEvent("Get Hat", "", 1);
  engine::Settings::Close();
  std::ifstream in(dir / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // Every line is parsed on its own, so one that is not complete JSON throws and fails the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "Enter");
  EXPECT_EQ(lines[1]["event"], "Get Hat");
  // An empty parameter is still written, as an empty string.
  EXPECT_EQ(lines[1]["parameter"], "");
  EXPECT_EQ(lines[1]["value"], 1);
  EXPECT_TRUE(lines[1]["time"].is_number_integer());
  std::filesystem::remove_all(dir);
}

TEST_F(StartupTest, AnUnwritableDataFolderFailsTheCheck) {
  // A file where the folder should be: unwritable even for root.
  auto dir = std::filesystem::temp_directory_path() / ("ironpost-ro-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(engine::Settings::OpenFile(dir.string()));
  // Must follow OpenFile, which sets a path of its own. The new path needs "blocked" to be a
  // folder, and the next line makes it a regular file, so the log cannot be created there.
  game::AnalyticsLog::BindFile((dir / "blocked" / "analytics.jsonl").string());
  std::ofstream(dir / "blocked") << "a file where the folder should be";
  Configure("playstore");
  StartPlugin* p = Add<StartPlugin>("StartPlugin");
  engine::Worker::Drain();
  EXPECT_FALSE(p->analyticsReady.load());
  EXPECT_TRUE(log.Contains("Could not resolve all analytics dependencies: UnavailableOther"));
  engine::Settings::Close();
  // Settings go back to memory before the folder they were opened on is deleted.
  engine::Settings::UseMemory();
  std::filesystem::remove_all(dir);
}

// No StartPlugin is added, so the static Send has no instance to go through and must cope with
// that.
TEST_F(StartupTest, WithoutTheServiceEventsAreDropped) {
  StartPlugin::Send("Get Hat", "", 1);
  EXPECT_TRUE(game::AnalyticsLog::Events().empty());
}

}  // namespace
}  // namespace startup_test
