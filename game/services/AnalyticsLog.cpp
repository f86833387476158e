/*
 * Records analytics events in memory and, where a file path is known, as one JSON line each. Send
 * resolves the path through FilePath, stores the event, then appends to the file. One mutex guards
 * the event list, the bound path and the append, so sends from several threads do not mix.
 */
#include "game/services/AnalyticsLog.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Worker.h"

namespace game {

namespace {
struct LogState {
  std::mutex mutex;
  std::vector<AnalyticsLog::Event> events;
  // Unset means FilePath works the path out itself; a bound "" means no file at all.
  std::optional<std::string> bound;
};
LogState& S() {
  static LogState s;
  return s;
}

std::string BesideSettings() {
  std::string settings = engine::Settings::FilePath();
  if (settings.empty()) return "";
  return (std::filesystem::path(settings).parent_path() / AnalyticsLog::kFileName).string();
}
}  // namespace

// On the worker thread with nothing bound this gives "", so such an event stays in memory only.
std::string AnalyticsLog::FilePath() {
  {
    std::lock_guard lock(S().mutex);
    if (S().bound) return *S().bound;
  }
  // The settings store is the main thread's alone.
  return engine::Worker::OnWorkerThread() ? std::string() : BesideSettings();
}

void AnalyticsLog::BindFile(const std::string& path) {
  std::lock_guard lock(S().mutex);
  S().bound = path;
}

void AnalyticsLog::Send(const std::string& name, const std::string& parameterName, int value) {
  // Resolved before the lock below: FilePath takes the same mutex, which is not recursive, so
  // calling it under the lock would deadlock.
  std::string path = FilePath();
  std::lock_guard lock(S().mutex);
  S().events.push_back({name, parameterName, value});
  engine::Log::Debug("Analytics event: " + name + " (" + parameterName + " = " +
                     std::to_string(value) + ")");
  if (path.empty()) return;
  nlohmann::ordered_json line = {{"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count()},
                                 {"event", name},
                                 {"parameter", parameterName},
                                 {"value", value}};
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line.dump() << '\n';
  if (!out) engine::Log::Warning("Analytics: cannot append to " + path);
}

std::vector<AnalyticsLog::Event> AnalyticsLog::Events() {
  std::lock_guard lock(S().mutex);
  return S().events;
}

void AnalyticsLog::Clear() {
  std::lock_guard lock(S().mutex);
  S().events.clear();
  S().bound.reset();
}

}  // namespace game
