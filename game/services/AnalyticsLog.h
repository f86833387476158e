#pragma once
// The desktop's analytics service: every event becomes a log line and a JSON line appended to
// analytics.jsonl in the player's data directory (beside the settings store; in memory only
// when the store is). Events are kept for the run as well, for reports and tests. Any thread
// may send: the start-up check sends its first event from the worker thread.
#include <string>
#include <vector>

namespace game {

class AnalyticsLog {
 public:
  struct Event {
    std::string name;
    std::string parameterName;
    int value = 0;
  };
  static constexpr const char* kFileName = "analytics.jsonl";

  static void Send(const std::string& name, const std::string& parameterName, int value);
  // This run's events, oldest first (a copy).
  static std::vector<Event> Events();
  // The file written: the one bound by the service's start-up, else (main thread) the one
  // beside the settings store; "" while the settings store is in memory.
  static std::string FilePath();
  // The file for every later event, from any thread ("" for none).
  static void BindFile(const std::string& path);
  // Forgets this run's events and the bound file (engine reset).
  static void Clear();
};

}  // namespace game
