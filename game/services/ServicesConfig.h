#pragma once
// Settings of the services outside the game: the packaged defaults (assets/config/services.json),
// then the player's config directory ($XDG_CONFIG_HOME/ironpost/services.json, else
// ~/.config/ironpost/services.json), then environment overrides. A missing file gives the
// defaults; a malformed one is logged and left out.
//   {"ads": {"rewarded": {"fill": true, "latency": 1.0, "duration": 5},
//            "advertiserLink": "https://example.org/?utm_source=..."},
//    "store": {"packageName": "com.ironpost.game", "myketWebBase": "https://.../app/",
//              "bazaarWebBase": "https://.../app/"},
//    "review": {"latency": 0.5, "failRequest": false, "failLaunch": false}}
// Environment: IRONPOST_ADS_FILL (0 or 1), IRONPOST_ADS_LATENCY and IRONPOST_ADS_DURATION
// (seconds), IRONPOST_REVIEW_FAIL (none, request or launch).
#include <string>

namespace game {

struct ServicesConfig {
  struct Rewarded {
    bool fill = true;       // false: every load fails with "no fill"
    float latency = 1.0f;   // seconds from a load request to its answer
    float duration = 5.0f;  // seconds a video plays before its reward is earned
  };
  Rewarded rewarded;
  std::string advertiserLink;  // the in-game banner's link; empty: none
  // The stores' app pages and this build's package identifier.
  struct Store {
    std::string packageName;    // empty: the application's own identifier
    std::string myketWebBase;   // the Myket web page of an app is this + the package name
    std::string bazaarWebBase;  // the same for Cafebazaar
  };
  Store store;
  // The desktop's stand-in for the store's in-app review service.
  struct Review {
    float latency = 0.5f;  // seconds from a call to its answer
    bool failRequest = false;
    bool failLaunch = false;
  };
  Review review;

  // The packaged defaults, the player's file, then the environment.
  static ServicesConfig Load();
  // The player's file path used by Load.
  static std::string FilePath();
  // Reads a document's text into out (fields it lacks keep their values); false with a reason.
  static bool FromText(const std::string& text, ServicesConfig& out, std::string& error);
  // Applies the environment overrides; bad values are logged and ignored.
  void ApplyEnvironment();
};

}  // namespace game
