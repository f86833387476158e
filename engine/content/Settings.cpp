#include "engine/content/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/content/SettingsSqlite.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::unique_ptr<SettingsBackend> NewMemory() {
  auto r = SqliteSettings::Open(":memory:");
  if (r.store) return std::move(r.store);
  Log::Error("Settings: no SQLite store in memory (" + r.reason + "); using a plain map");
  return NewMapSettings();
}

std::unique_ptr<SettingsBackend>& B() {
  static std::unique_ptr<SettingsBackend> b;
  if (!b) b = NewMemory();
  return b;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames path (and its -wal and -shm) to path.corrupt-<local time>; nothing is deleted.
bool MoveAside(const fs::path& path, std::string& aside, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path.string() + ".corrupt-" + stamp;
  aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n)
    aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // A stale log beside a fresh database would be replayed into it: these must go too.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = path.string() + suffix;
    if (!Exists(side)) continue;
    fs::rename(side, aside + suffix, ec);
    if (ec) {
      error = "moving " + side.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool InMemory(const std::string& why) {
  Log::Error(why + "; settings are kept in memory this run");
  Settings::UseMemory();
  return false;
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
void Settings::UseMemory() { B() = NewMemory(); }
void Settings::Close() { UseMemory(); }
std::string Settings::FilePath() { return B()->FilePath(); }
void Settings::SetBackend(std::unique_ptr<SettingsBackend> b) {
  B() = b ? std::move(b) : NewMemory();
}

bool Settings::OpenFile(const std::string& directory) {
  // Let go of a file already open (it may be this one) before touching the directory.
  UseMemory();
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec)
    return InMemory("Settings: cannot create the data directory " + directory + " (" +
                    ec.message() + ")");
  fs::path path = fs::path(directory) / kFileName;
  bool existed = Exists(path);
  auto first = SqliteSettings::Open(path.string());
  if (first.store) {
    B() = std::move(first.store);
    return true;
  }
  std::string what = "Settings store " + path.string() +
                     (first.failure == SqliteSettings::Failure::Corrupt ? " is corrupt ("
                                                                        : " cannot be opened (") +
                     first.reason + ")";
  // A locked file belongs to another running copy; one that never existed is not ours to move.
  if (first.failure == SqliteSettings::Failure::Busy || !existed) return InMemory(what);
  std::string aside, error;
  if (!MoveAside(path, aside, error))
    return InMemory(what + " and could not be moved aside (" + error + ")");
  auto fresh = SqliteSettings::Open(path.string());
  if (!fresh.store)
    return InMemory(what + "; moved it to " + aside + " but a fresh store failed too (" +
                    fresh.reason + ")");
  Log::Error(what + "; moved it to " + aside + " and started a fresh store");
  B() = std::move(fresh.store);
  return true;
}

std::string Settings::DefaultDirectory() {
  // Relative XDG paths are to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "ironpost").string();
  const char* home = std::getenv("HOME");
  std::string h = home && home[0] ? home : "";
  if (h.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  if (h.empty()) return "ironpost-data";
  return (fs::path(h) / ".local" / "share" / "ironpost").string();
}

}  // namespace engine
