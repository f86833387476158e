#pragma once
// The start-up services over a services config of the test's own, with a notification poster
// that records what it is handed (on the worker thread, as the desktop's would be).
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Worker.h"
#include "engine/platform/LocalNotifications.h"
#include "game/GameTypes.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AnalyticsLog.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServicesConfigDir.h"

namespace startup_test {

class RecordingPoster : public engine::NotificationPoster {
 public:
  struct Post {
    std::string channel;
    engine::LocalNotification notification;
    std::thread::id thread;
  };
  bool available = true;

  bool Available(std::string& reason) override {
    if (!available) reason = "switched off by the test";
    return available;
  }
  bool Post(const engine::NotificationChannel& channel, const engine::LocalNotification& n,
            std::string& error) override {
    if (!available) {
      error = "switched off by the test";
      return false;
    }
    std::lock_guard lock(mutex_);
    posts_.push_back({channel.id, n, std::this_thread::get_id()});
    return true;
  }
  void CloseAll() override {
    std::lock_guard lock(mutex_);
    ++closes_;
  }
  std::vector<struct Post> Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  int Closes() {
    std::lock_guard lock(mutex_);
    return closes_;
  }

 private:
  std::mutex mutex_;
  std::vector<struct Post> posts_;
  int closes_ = 0;
};

class StartupTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    unsetenv("IRONPOST_APP_STORE");
    services = std::make_unique<testing_support::ServicesConfigDir>();
    EngineTest::SetUp();
    game::RegisterGameTypes();
    game::AnalyticsLog::Clear();
    poster = std::make_shared<RecordingPoster>();
    engine::LocalNotifications::SetPoster(poster);
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
    services.reset();
  }
  // Writes the config (every network and push, the store given) with `tweak` applied.
  void Configure(const std::string& store, const std::function<void(nlohmann::json&)>& tweak = {}) {
    nlohmann::json config = testing_support::ServicesConfigDir::AllNetworks(store);
    if (tweak) tweak(config);
    services->Write(config);
  }
  // The language service (it takes the store from the config), then a `T` on its own object.
  template <class T>
  T* Add(const char* name) {
    if (!game::GameMultiLang::Instance)
      engine::Object::Create("GameMultiLang")->AddComponent<game::GameMultiLang>();
    return engine::Object::Create(name)->template AddComponent<T>();
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (auto& e : game::AnalyticsLog::Events()) names.push_back(e.name);
    return names;
  }

  std::unique_ptr<testing_support::ServicesConfigDir> services;
  std::shared_ptr<RecordingPoster> poster;
};

}  // namespace startup_test
