#include "engine/content/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/content/FileSettings.h"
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

// Whether the file is surely not there (a folder that cannot be searched says nothing).
bool SurelyAbsent(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::not_found &&
         (!ec || ec == std::errc::no_such_file_or_directory);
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

void Replace(std::unique_ptr<SettingsBackend> next) {
  auto& b = B();
  if (b) b->Close();
  b = std::move(next);
}

}  // namespace

int Settings::GetInt(const std::string& k, int d) {
  SettingsValue v;
  if (!B()->GetValue(k, v) || v.kind != SettingsValue::Kind::Int) return d;
  return v.integer >= INT_MIN && v.integer <= INT_MAX ? static_cast<int>(v.integer) : d;
}
std::string Settings::GetString(const std::string& k, const std::string& d) {
  SettingsValue v;
  return B()->GetValue(k, v) && v.kind == SettingsValue::Kind::Text ? v.bytes : d;
}
void Settings::SetInt(const std::string& k, int v) { B()->SetValue(k, SettingsValue::Int(v)); }
void Settings::SetString(const std::string& k, const std::string& v) {
  B()->SetValue(k, SettingsValue::Text(v));
}
bool Settings::HasKey(const std::string& k) {
  SettingsValue v;
  return B()->GetValue(k, v);
}
bool Settings::GetValue(const std::string& k, SettingsValue& out) { return B()->GetValue(k, out); }
void Settings::SetValue(const std::string& k, const SettingsValue& v) { B()->SetValue(k, v); }
void Settings::DeleteKey(const std::string& k) { B()->DeleteKey(k); }
void Settings::DeleteAll() { B()->DeleteAll(); }
void Settings::Checkpoint() { B()->Checkpoint(); }
void Settings::UseMemory() { Replace(NewMemory()); }
void Settings::Close() { UseMemory(); }
std::string Settings::FilePath() { return B()->FilePath(); }
int Settings::ReadFailures() { return B()->ReadFailures(); }
int Settings::PendingWrites() { return B()->PendingWrites(); }
void Settings::SetBackend(std::unique_ptr<SettingsBackend> b) {
  Replace(b ? std::move(b) : NewMemory());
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
  bool absent = SurelyAbsent(path);
  auto first = SqliteSettings::Open(path.string());
  if (first.store) {
    Replace(FileSettings::Attached(path.string(), std::move(first.store)));
    return true;
  }
  bool corrupt = first.failure == SqliteSettings::Failure::Corrupt;
  std::string what = "Settings store " + path.string() +
                     (corrupt ? " is corrupt (" : " cannot be opened for writing (") +
                     first.reason + ")";
  if (corrupt && existed) {
    std::string aside, error;
    if (!MoveAside(path, aside, error))
      return InMemory(what + " and could not be moved aside (" + error + ")");
    auto fresh = SqliteSettings::Open(path.string());
    if (!fresh.store)
      return InMemory(what + "; moved it to " + aside + " but a fresh store failed too (" +
                      fresh.reason + ")");
    Log::Error(what + "; moved it to " + aside + " and started a fresh store");
    Replace(FileSettings::Attached(path.string(), std::move(fresh.store)));
    return true;
  }
  // A locked file belongs to another running copy of the game: read, never written.
  bool retry = first.failure == SqliteSettings::Failure::Unavailable;
  if (!existed) {
    // Only a file that surely is not there may be made later; one we cannot see may hold
    // progress that a fresh store must never overwrite.
    if (!retry || !absent) return InMemory(what);
    Log::Warning(what + "; settings are kept in memory this run and written once it can be made");
    Replace(FileSettings::Detached(path.string(), {}, true));
    return false;
  }
  // Full disk, I/O error, no permission, read-only: the saved values are still the player's.
  std::map<std::string, SettingsValue> saved;
  std::string how;
  bool complete = true;
  if (!SqliteSettings::ReadAll(path.string(), saved, how, &complete))
    return InMemory(what + " and cannot be read either (" + how + "); the file is left as it is");
  // Changes written over values older than the file's own log would undo the newer ones.
  retry = retry && complete;
  Log::Warning(what + "; read its " + std::to_string(saved.size()) + " saved values" +
               (how.empty() ? std::string() : " " + how) +
               ", settings are kept in memory this run" +
               (retry ? " and written back once the file takes writes" : ""));
  Replace(FileSettings::Detached(path.string(), std::move(saved), retry));
  return false;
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
