/*
 * Keeps a set of callbacks that each add to a JSON report, and writes the finished report to disk.
 * Build runs them in the order they were added, because the map is sorted by ids that only grow.
 */
#include "engine/content/Report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<int, Report::Contributor>& C() {
  static std::map<int, Report::Contributor> c;
  return c;
}
int g_next = 1;
}  // namespace

int Report::AddContributor(Contributor fn) {
  C()[g_next] = std::move(fn);
  return g_next++;
}
void Report::RemoveContributor(int id) { C().erase(id); }

void Report::Build(nlohmann::ordered_json& out) {
  // An existing object keeps its contents; anything else is replaced.
  if (!out.is_object()) out = nlohmann::ordered_json::object();
  for (auto& [id, fn] : C()) fn(out);
}

bool Report::WriteFile(const std::string& path, const nlohmann::ordered_json& report) {
  // Written beside the target, then renamed over it: a reader never sees half a report.
  std::string tmp = path + ".tmp";
  auto fail = [&](int error) {
    std::remove(tmp.c_str());
    Log::Error("Cannot write report " + path + ": " + std::strerror(error));
    return false;
  };
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return fail(errno);
    f << report.dump(2) << "\n";
    // Flushing brings out write errors while the temporary file can still be dropped; the block's
    // end closes it before the rename.
    f.flush();
    if (!f) return fail(errno ? errno : EIO);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno);
  return true;
}

}  // namespace engine
