#include "game/services/AnalyticsLog.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"

namespace game {

namespace {
std::vector<AnalyticsLog::Event>& Store() {
  static std::vector<AnalyticsLog::Event> events;
  return events;
}
}  // namespace

std::string AnalyticsLog::FilePath() {
  std::string settings = engine::Settings::FilePath();
  if (settings.empty()) return "";
  return (std::filesystem::path(settings).parent_path() / kFileName).string();
}

void AnalyticsLog::Send(const std::string& name, const std::string& parameterName, int value) {
  Store().push_back({name, parameterName, value});
  engine::Log::Debug("Analytics event: " + name + " (" + parameterName + " = " +
                     std::to_string(value) + ")");
  std::string path = FilePath();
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

const std::vector<AnalyticsLog::Event>& AnalyticsLog::Events() { return Store(); }

void AnalyticsLog::Clear() { Store().clear(); }

}  // namespace game
