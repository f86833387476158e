/*
 * Sends each log line to stderr, an optional file and any number of sinks, all from one shared
 * state behind one lock. The level shorthands go through Write, which applies the threshold to the
 * console and file only, then passes the line to the sinks without its prefix. LogCapture
 * registers itself as such a sink and keeps its lines under a mutex of its own.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {
namespace {
// Lines may come from the worker thread too. Sinks run under the lock, so a sink removed by
// its owner is never called afterwards; recursive, so a sink may log.
struct LogState {
  std::recursive_mutex mutex;
  std::map<int, Log::Sink> sinks;
  // Ids only count up, so an old id can't remove a sink added later.
  int nextId = 1;
  bool console = true;
  LogLevel threshold = LogLevel::Info;
  std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, &fclose};
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Warning:
      return "[warn] ";
    case LogLevel::Error:
      return "[error] ";
    case LogLevel::Debug:
      return "[debug] ";
    default:
      return "";
  }
}
}  // namespace

void Log::Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  // A string_view need not end in a null, which the %s below relies on.
  std::string text(line);
  std::lock_guard lock(s.mutex);
  // Relies on LogLevel's order: with the threshold at Warning, Info is hidden and Error is shown.
  bool shown = level >= s.threshold;
  if (s.console && shown) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
  if (s.file && shown) {
    std::fprintf(s.file.get(), "%s%s\n", Prefix(level), text.c_str());
    std::fflush(s.file.get());
  }
  // Copy: a sink may remove itself.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}
void Log::SetConsole(bool on) {
  std::lock_guard lock(State().mutex);
  State().console = on;
}
void Log::SetThreshold(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().threshold = level;
}
LogLevel Log::Threshold() {
  std::lock_guard lock(State().mutex);
  return State().threshold;
}

// Matches exact lower-case names only; out keeps its value on failure.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  static constexpr std::pair<std::string_view, LogLevel> kNames[] = {{"error", LogLevel::Error},
                                                                     {"warning", LogLevel::Warning},
                                                                     {"info", LogLevel::Info},
                                                                     {"debug", LogLevel::Debug}};
  for (auto& [n, l] : kNames)
    if (n == name) {
      out = l;
      return true;
    }
  return false;
}

// A failed open leaves the current file in use; a successful one closes it through reset.
bool Log::OpenFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return false;
  std::lock_guard lock(State().mutex);
  State().file.reset(f);
  return true;
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](LogLevel, const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

// Takes no lock itself: Count locks mutex_, which is not recursive.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
