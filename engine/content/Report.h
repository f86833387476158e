#pragma once
// The run report (--report FILE): each subsystem adds its section when the report is written.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Report {
 public:
  using Contributor = std::function<void(nlohmann::ordered_json& report)>;
  static int AddContributor(Contributor fn);
  static void RemoveContributor(int id);
  // Builds the report object from every contributor.
  static void Build(nlohmann::ordered_json& out);
  static bool WriteFile(const std::string& path, const nlohmann::ordered_json& report);
};

}  // namespace engine
