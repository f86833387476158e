#pragma once
// Command line of the ironpost executable.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  long long frames = 0;  // 0: until quit
  std::string scene = "Loading";
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string assetsDir;
  std::string logFile;
  std::string logLevel = "info";  // error, warning, info or debug
  std::string reportFile;
  std::string screenshotFile;
  std::string autoplay;  // bot mode, "" for a person at the controls
  std::string levels;    // "A-B" for the campaign bot
  std::string skill = "default";
  bool watchAds = false;
  bool continueRun = false;       // the survival bot takes the saved run
  bool untilInteractive = false;  // quit at the main menu's first interactive frame
  bool gl = false;                // headless: draw every frame with a GL context
  bool noShop = false;
  std::string store;  // "playstore", "myket" or "bazar"; "" keeps the services config's
  int width = 1280;
  int height = 720;
};

// Parses argv; returns an exit code to stop with (help, bad options), or nullopt to run.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace app
