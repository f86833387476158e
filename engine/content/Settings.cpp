#include "engine/content/Settings.h"

#include <map>
#include <variant>

namespace engine {
namespace {
// Placeholder memory store until the SQLite backend lands.
class MemoryBackend : public SettingsBackend {
 public:
  bool GetInt(const std::string& k, int& out) override {
    auto it = m.find(k);
    if (it == m.end() || !std::holds_alternative<int>(it->second)) return false;
    out = std::get<int>(it->second);
    return true;
  }
  bool GetString(const std::string& k, std::string& out) override {
    auto it = m.find(k);
    if (it == m.end() || !std::holds_alternative<std::string>(it->second)) return false;
    out = std::get<std::string>(it->second);
    return true;
  }
  void SetInt(const std::string& k, int v) override { m[k] = v; }
  void SetString(const std::string& k, const std::string& v) override { m[k] = v; }
  bool HasKey(const std::string& k) override { return m.count(k) > 0; }
  void DeleteKey(const std::string& k) override { m.erase(k); }
  void DeleteAll() override { m.clear(); }
  std::map<std::string, std::variant<int, std::string>> m;
};
std::unique_ptr<SettingsBackend>& B() {
  static std::unique_ptr<SettingsBackend> b = std::make_unique<MemoryBackend>();
  return b;
}
}  // namespace

int Settings::GetInt(const std::string& k, int d) {
  int v;
  return B()->GetInt(k, v) ? v : d;
}
std::string Settings::GetString(const std::string& k, const std::string& d) {
  std::string v;
  return B()->GetString(k, v) ? v : d;
}
void Settings::SetInt(const std::string& k, int v) { B()->SetInt(k, v); }
void Settings::SetString(const std::string& k, const std::string& v) { B()->SetString(k, v); }
bool Settings::HasKey(const std::string& k) { return B()->HasKey(k); }
void Settings::DeleteKey(const std::string& k) { B()->DeleteKey(k); }
void Settings::DeleteAll() { B()->DeleteAll(); }
void Settings::Checkpoint() { B()->Checkpoint(); }
bool Settings::OpenFile(const std::string&) { return false; }
void Settings::UseMemory() { B() = std::make_unique<MemoryBackend>(); }
std::string Settings::DefaultDirectory() { return ""; }
void Settings::SetBackend(std::unique_ptr<SettingsBackend> b) { B() = std::move(b); }
}  // namespace engine
