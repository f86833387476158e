// The reminder through the desktop's notification service: the test starts a private D-Bus
// session (dbus-daemon, from the Debian package make deps installs) and a small notification
// server of its own on it, points the game at that bus, loses focus, moves the scheduler's clock
// three days on and sees the reminder arrive with its title, text and channel. Every wait is
// bounded; processes are ended by their ids.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Worker.h"
#include "engine/platform/LocalNotifications.h"
#include "game/GameTypes.h"
#include "game/services/BaseNotification.h"
#include "tests/support/EngineFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  dirs += ":/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0)
      return (fs::path(dir) / name).string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

// Starts a program with the given arguments and extra environment; no shell. It is ended
// with the test process, even when that one is killed (a timed-out run leaves no daemon).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& output) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envs(env);
  for (char** e = environ; *e; ++e) envs.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;  // the test, or -1
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(1);
  int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
    ::close(fd);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

bool WaitFor(const std::function<bool()>& pred, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pred();
}

std::vector<json> ReadCalls(const fs::path& file) {
  std::vector<json> calls;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    json j = json::parse(line, nullptr, false);
    if (j.is_object()) calls.push_back(j);
  }
  return calls;
}

class DesktopNotificationTest : public testing_support::EngineTest {
 protected:
  // One bus for the whole process (the notification library keeps its connection), ended when
  // the process ends.
  static void SetUpTestSuite() {
    if (daemon_ > 0 || !skip_.empty() || !setup_.empty()) return;
    std::string daemon = FindProgram("dbus-daemon");
    if (daemon.empty()) {
      skip_ = "dbus-daemon is not installed (make deps installs the dbus-daemon package)";
      return;
    }
    dir_ = fs::temp_directory_path() / ("ironpost-dbus-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::path socket = dir_ / "bus";
    std::ofstream(dir_ / "session.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:path="
        << socket.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    daemon_ = Spawn(
        {daemon, "--nofork", "--nopidfile", "--config-file=" + (dir_ / "session.conf").string()},
        {}, dir_ / "daemon.txt");
    if (daemon_ <= 0 || !WaitFor([&] { return fs::exists(socket); }, 5)) {
      setup_ = "the private dbus-daemon did not start";
      return;
    }
    address_ = "unix:path=" + socket.string();
    std::atexit(StopBus);
    // Only this bus, for this process.
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }
  static void StopBus() {
    Stop(server_);
    Stop(daemon_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // A notification server of the test's own on the suite's bus, recording into a fresh file.
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(setup_.empty()) << setup_;
    static int n = 0;
    calls_ = dir_ / ("calls-" + std::to_string(++n) + ".jsonl");
    server_ = Spawn({IRONPOST_NOTIFICATION_SERVER, calls_.string()},
                    {"DBUS_SESSION_BUS_ADDRESS=" + address_}, dir_ / "server.txt");
    ASSERT_GT(server_, 0) << "the notification server did not start";
    ASSERT_TRUE(WaitFor([] { return !ReadCalls(calls_).empty(); }, 5))
        << "the notification server did not take its name on the bus";
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
    Stop(server_);
  }
  // Notify calls the server has had.
  static std::vector<json> Notified() {
    std::vector<json> n;
    for (auto& c : ReadCalls(calls_))
      if (c.value("call", "") == "Notify") n.push_back(c);
    return n;
  }

  static inline std::string skip_, setup_, address_;
  static inline fs::path dir_, calls_;
  static inline pid_t daemon_ = -1, server_ = -1;
};

TEST_F(DesktopNotificationTest, TheReminderArrivesWithItsTitleTextAndChannel) {
  engine::Object::Create("BaseNotification")->AddComponent<game::BaseNotification>();
  engine::Settings::SetInt("LastLevel", 12);
  engine::Engine::SendApplicationFocus(false);
  engine::Worker::Drain();
  EXPECT_TRUE(log.Contains("the desktop's notification service will post it"));
  EXPECT_TRUE(Notified().empty());

  engine::LocalNotifications::AdvanceClock(std::chrono::hours(72) + std::chrono::seconds(1));
  RunFrames(1);
  ASSERT_TRUE(WaitFor([] { return !Notified().empty(); }, 5)) << "no Notify reached the server";
  engine::Worker::Drain();
  std::vector<json> n = Notified();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0]["summary"], "Brasslock");
  EXPECT_EQ(n[0]["body"], "You Pass 12Level, Countinue To Play!");
  EXPECT_EQ(n[0]["channel"], "default_channel");
  EXPECT_EQ(n[0]["urgency"], 1);  // the channel's default importance
  EXPECT_TRUE(log.Contains("Notification \"Brasslock\" posted on default_channel"));

  // The next loss of focus takes it down from the desktop and schedules the next one.
  engine::Engine::SendApplicationFocus(true);
  engine::Engine::SendApplicationFocus(false);
  engine::Worker::Drain();
  ASSERT_TRUE(WaitFor(
      [] {
        for (auto& c : ReadCalls(calls_))
          if (c.value("call", "") == "CloseNotification") return true;
        return false;
      },
      5));
  EXPECT_EQ(engine::LocalNotifications::Pending().size(), 1u);
}

TEST_F(DesktopNotificationTest, WithTheServerGoneTheScheduleIsRecordedInTheLog) {
  Stop(server_);
  engine::Object::Create("BaseNotification")->AddComponent<game::BaseNotification>();
  engine::Engine::SendApplicationFocus(false);
  engine::Worker::Drain();
  EXPECT_TRUE(log.Contains("no desktop notification service (nothing answers on the session bus)"));
  EXPECT_TRUE(log.Contains("recorded here only"));
  EXPECT_FALSE(log.Contains("will post it"));
}

}  // namespace
