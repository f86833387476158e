#pragma once
// Plain log lines at four levels. The console and the log file show the lines at or above the
// threshold (info by default: debug lines are for chasing a fault); sinks receive every line,
// so tests capture debug lines too (LogCapture). Any thread may log.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Console output on stderr (on by default); headless tests switch it off.
  static void SetConsole(bool on);
  // Lines below this level stay off the console and the file.
  static void SetThreshold(LogLevel level);
  static LogLevel Threshold();
  // "error", "warning", "info" or "debug"; false for anything else.
  static bool ParseLevel(std::string_view name, LogLevel& out);
  // Appends every line at or above the threshold to a file as well.
  static bool OpenFile(const std::string& path);
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // A copy: lines may still arrive from the worker thread.
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  int id_;
};

}  // namespace engine
