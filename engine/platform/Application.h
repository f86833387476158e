#pragma once
// The running program: quit requests, identity, opening addresses.
#include <string>

namespace engine {

class Application {
 public:
  // Asks the main loop to end after this frame; the quit notice then reaches every component
  // (the save service writes the record) before the process exits.
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuit();
  // Package identifier and version of the build. The identifier comes from configuration.
  static const std::string& identifier();
  static void SetIdentifier(const std::string& id);
  static const std::string& version();
  // The store's version code of this build, from the build's version (never negative).
  static int versionCode();
  // Opens a web address (http or https only, never handed to a shell) through the platform's
  // web opener; false, with a log line, when it is refused or nothing opened it.
  static bool OpenURL(const std::string& url);
  static bool isMobilePlatform() { return false; }
};

}  // namespace engine
