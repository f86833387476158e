#pragma once
// The desktop's analytics service in front of the local event log (AnalyticsLog): a start-up
// check of what it depends on (the event log's folder can be written; the config may also say
// a dependency is missing), run on the game's worker thread, and events with one integer
// parameter.
#include <functional>
#include <string>

namespace game {

class AnalyticsService {
 public:
  enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

  // Checks, and where it can fixes (creates the data folder), the service's dependencies; done
  // runs with the result on the worker thread. forceMissing: answer as if one were missing.
  // Main thread.
  static void CheckAndFixDependenciesAsync(bool forceMissing,
                                           std::function<void(DependencyStatus)> done);
  static const char* Name(DependencyStatus status);
  // Any thread.
  static void LogEvent(const std::string& name, const std::string& parameterName, int value);
};

}  // namespace game
