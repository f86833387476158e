#pragma once
// The key-value settings store: integers and texts under string keys, written at once.
// Backed by SQLite (WAL) in the data directory, or by memory for tests.
// A key holds one type at a time: reading it as the other type gives the default.
// Main thread only (the connection is opened without SQLite's mutexes).
#include <memory>
#include <string>

namespace engine {

class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  virtual bool GetInt(const std::string& key, int& out) = 0;
  virtual bool GetString(const std::string& key, std::string& out) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // A moment that hides a slow disk sync (scene load, focus loss).
  virtual void Checkpoint() {}
  // The file behind the store; empty for memory.
  virtual std::string FilePath() const { return ""; }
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

  // Opens DIR/settings.sqlite3 (creating DIR); a file that cannot be opened or is corrupt is
  // moved aside as settings.sqlite3.corrupt-<time> (logged) and a fresh store is used. Returns
  // false only if no store on disk could be made (the store then runs on memory).
  static bool OpenFile(const std::string& directory);
  static void UseMemory();
  // Closes the store on disk (syncing it) and goes on in memory; for the end of the run.
  static void Close();
  // The open file, or empty when the store is in memory.
  static std::string FilePath();
  // $XDG_DATA_HOME/ironpost, else ~/.local/share/ironpost.
  static std::string DefaultDirectory();
  static void SetBackend(std::unique_ptr<SettingsBackend> backend);

  static constexpr const char* kFileName = "settings.sqlite3";
};

}  // namespace engine
