#pragma once
// Settings of the services outside the game, read once from the config directory
// ($XDG_CONFIG_HOME/ironpost/services.json, else ~/.config/ironpost/services.json) and then
// from environment overrides. A missing file gives the defaults; a malformed one is logged.
//   {"ads": {"rewarded": {"fill": true, "latency": 1.0, "duration": 5},
//            "advertiserLink": "https://example.org/?utm_source=..."}}
// Environment: IRONPOST_ADS_FILL (0 or 1), IRONPOST_ADS_LATENCY and IRONPOST_ADS_DURATION
// (seconds).
#include <string>

#include "game/services/StoreBuildConfig.h"

namespace game {

struct ServicesConfig {
  struct Rewarded {
    bool fill = true;       // false: every load fails with "no fill"
    float latency = 1.0f;   // seconds from a load request to its answer
    float duration = 5.0f;  // seconds a video plays before its reward is earned
  };
  Rewarded rewarded;
  std::string advertiserLink;  // the in-game banner's link; empty: none
  // What differs by store build: the store, the ad networks, push, analytics (StoreBuildConfig.h).
  StoreBuildConfig build;

  // The file, then the environment.
  static ServicesConfig Load();
  // The file path used by Load.
  static std::string FilePath();
  // Reads a document's text into out (fields it lacks keep their values); false with a reason.
  static bool FromText(const std::string& text, ServicesConfig& out, std::string& error);
  // Applies the environment overrides; bad values are logged and ignored.
  void ApplyEnvironment();

  // The process's config, loaded on first use (so a bad file is reported once) with the command
  // line's store applied; main thread. Forgotten when the engine resets.
  static const ServicesConfig& Shared();
  static void ForgetShared();
};

}  // namespace game
