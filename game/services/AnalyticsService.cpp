/*
 * Runs the start-up check of the analytics log's folder on the worker thread and passes events on
 * to AnalyticsLog. The main thread resolves the file path, and the worker creates and tests the
 * folder, binds the path and reports the status.
 */
#include "game/services/AnalyticsService.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Worker.h"
#include "game/services/AnalyticsLog.h"

namespace game {

void AnalyticsService::CheckAndFixDependenciesAsync(bool forceMissing,
                                                    std::function<void(DependencyStatus)> done) {
  // Where the events will go is known here, on the main thread; the folder is looked at there.
  std::string path = AnalyticsLog::FilePath();
  engine::Worker::Post([path, forceMissing, done = std::move(done)] {
    DependencyStatus status = DependencyStatus::Available;
    if (forceMissing) {
      status = DependencyStatus::UnavailableMissing;
    } else if (!path.empty()) {
      std::error_code ec;
      auto folder = std::filesystem::path(path).parent_path();
      std::filesystem::create_directories(folder, ec);
      if (ec || ::access(folder.c_str(), W_OK) != 0) status = DependencyStatus::UnavailableOther;
    }
    // Bound before `done` runs, so an event sent from that callback already reaches the file. An
    // empty path is bound too and keeps later events in memory; a failed check binds nothing.
    if (status == DependencyStatus::Available) AnalyticsLog::BindFile(path);
    if (done) done(status);
  });
}

const char* AnalyticsService::Name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    default:
      return "UnavailableOther";
  }
}

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                int value) {
  AnalyticsLog::Send(name, parameterName, value);
}

}  // namespace game
