#pragma once
// The key-value settings store: integers and texts under string keys, written at once.
// Backed by SQLite (WAL) in the data directory, or by memory for tests.
// A key holds one type at a time: reading it as the other type gives the default.
// Main thread only (the connection is opened without SQLite's mutexes).
//
// A disk that fails never costs the player what the store already holds: writes it refuses are
// kept in memory (reads see them) and retried at the next write a little later, at Checkpoint()
// and at Close(); a store that cannot be opened for writing is read into memory and played on.
#include <memory>
#include <string>

namespace engine {

// One stored value exactly as the store holds it, whatever wrote it.
struct SettingsValue {
  enum class Kind { Null, Int, Real, Text, Blob };
  Kind kind = Kind::Null;
  long long integer = 0;
  double real = 0;
  std::string bytes;  // Text and Blob

  static SettingsValue Int(long long v) { return {Kind::Int, v, 0, {}}; }
  static SettingsValue Text(std::string v) { return {Kind::Text, 0, 0, std::move(v)}; }
  // "an integer", "a text", "a BLOB of 12 bytes"...: for log lines.
  std::string Describe() const;
  bool operator==(const SettingsValue&) const = default;
};

class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  virtual bool GetValue(const std::string& key, SettingsValue& out) = 0;
  virtual void SetValue(const std::string& key, const SettingsValue& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // A moment that hides a slow disk sync (scene load, focus loss).
  virtual void Checkpoint() {}
  // The last moment to write anything held back, before the backend is dropped.
  virtual void Close() {}
  // The file behind the store; empty for memory.
  virtual std::string FilePath() const { return ""; }
  // Reads the disk failed (each read as if the key were absent).
  virtual int ReadFailures() const { return 0; }
  // Changes the disk has not taken yet.
  virtual int PendingWrites() const { return 0; }
};

class Settings {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Checkpoint();
  // Any stored value with its type, for code that must keep what it cannot read as int or text.
  static bool GetValue(const std::string& key, SettingsValue& out);
  static void SetValue(const std::string& key, const SettingsValue& value);

  // Opens DIR/settings.sqlite3 (creating DIR). Only a file that is really corrupt (not a
  // database, malformed) is moved aside as settings.sqlite3.corrupt-<time> for a fresh store.
  // One that cannot be written (full disk, I/O error, read-only, no permission, locked) is
  // read into memory and played on, its writes retried later; one that cannot even be read is
  // left untouched and the store runs on memory. Each case logs one line. Returns true when the
  // file is open for writing.
  static bool OpenFile(const std::string& directory);
  static void UseMemory();
  // Closes the store on disk (syncing it and writing what it still holds) and goes on in memory;
  // for the end of the run.
  static void Close();
  // The store's file (also while its writes are held in memory), or empty for memory.
  static std::string FilePath();
  // Reads the disk refused so far this run, and changes it has not taken yet.
  static int ReadFailures();
  static int PendingWrites();
  // $XDG_DATA_HOME/ironpost, else ~/.local/share/ironpost.
  static std::string DefaultDirectory();
  static void SetBackend(std::unique_ptr<SettingsBackend> backend);

  static constexpr const char* kFileName = "settings.sqlite3";
};

}  // namespace engine
