#pragma once
// The desktop's analytics service: every event becomes a log line and a JSON line appended to
// analytics.jsonl in the player's data directory (beside the settings store; in memory only
// when the store is). Events are kept for the run as well, for reports and tests.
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
  // This run's events, oldest first.
  static const std::vector<Event>& Events();
  // The file written, or "" while the settings store is in memory.
  static std::string FilePath();
  // Forgets this run's events (engine reset).
  static void Clear();
};

}  // namespace game
