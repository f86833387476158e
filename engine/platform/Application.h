#pragma once
// The running program: quit requests, identity, opening addresses.
#include <string>

namespace engine {

class Application {
 public:
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuit();
  // Package identifier and version of the build.
  static const std::string& identifier();
  static const std::string& version();
  // The store's version code of this build, from the build's version (never negative).
  static int versionCode();
  static void OpenURL(const std::string& url);
  static bool isMobilePlatform() { return false; }
};

}  // namespace engine
