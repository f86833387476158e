#pragma once
// Settings of the services outside the game: the packaged defaults (assets/config/services.json),
// then the player's config directory ($XDG_CONFIG_HOME/ironpost/services.json, else
// ~/.config/ironpost/services.json), then environment overrides. A missing file gives the
// defaults; a malformed one is logged and left out.
//   {"ads": {"rewarded": {"fill": true, "latency": 1.0, "duration": 5},
//            "advertiserLink": "https://example.org/?utm_source=..."},
//    "store": {"packageName": "com.ironpost.game"},
//    "review": {"latency": 0.5, "failRequest": false, "failLaunch": false}}
// Environment: IRONPOST_ADS_FILL (0 or 1), IRONPOST_ADS_LATENCY and IRONPOST_ADS_DURATION
// (seconds), IRONPOST_REVIEW_FAIL (none, request or launch).
//
// The network services point nowhere unless configured; their tokens have no default and are
// never logged (a token may also be read from a file readable by its owner only):
//   {"net": {"caFile": "/path/ca.pem", "connectTimeout": 10, "totalTimeout": 20},
//    "leaderboard": {"baseUrl": "https://...", "token": "...", "tokenFile": "/path",
//                    "campaignBoard": 1, "survivalBoard": 2},
//    "update": {"cafebazaarApi": "https://...", "cafebazaarToken": "...",
//               "cafebazaarTokenFile": "/path", "contentService": "https://...",
//               "myketPage": "https://.../", "bazarPage": "https://.../"}}
// Environment: IRONPOST_CA_FILE, IRONPOST_NET_CONNECT_TIMEOUT, IRONPOST_NET_TIMEOUT (seconds),
// IRONPOST_LEADERBOARD_URL, IRONPOST_LEADERBOARD_TOKEN, IRONPOST_LEADERBOARD_TOKEN_FILE,
// IRONPOST_LEADERBOARD_CAMPAIGN, IRONPOST_LEADERBOARD_SURVIVAL, IRONPOST_CAFEBAZAAR_API,
// IRONPOST_CAFEBAZAAR_TOKEN, IRONPOST_CAFEBAZAAR_TOKEN_FILE, IRONPOST_CONTENT_SERVICE,
// IRONPOST_MYKET_PAGE, IRONPOST_BAZAR_PAGE.
#include <string>

#include "engine/net/Http.h"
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
  // This build's package identifier (the stores' app pages are update.myketPage/bazarPage).
  struct Store {
    std::string packageName;  // empty: the application's own identifier
  };
  Store store;
  // The desktop's stand-in for the store's in-app review service.
  struct Review {
    float latency = 0.5f;  // seconds from a call to its answer
    bool failRequest = false;
    bool failLaunch = false;
  };
  Review review;
  // What differs by store build: the store, the ad networks, push, analytics (StoreBuildConfig.h).
  StoreBuildConfig build;

  struct Net {
    std::string caFile;         // empty: the system's trust store
    float connectTimeout = 10;  // seconds
    float totalTimeout = 20;    // seconds
  };
  struct Leaderboard {
    std::string baseUrl;    // https://host[:port]; empty: no service
    std::string token;      // score submission; empty: scores are not sent
    std::string tokenFile;  // read into token by Load when token is empty
    int campaignBoard = 1;
    int survivalBoard = 2;
  };
  struct Update {
    std::string cafebazaarApi;        // base address of the Cafebazaar developer API
    std::string cafebazaarToken;      // its access token
    std::string cafebazaarTokenFile;  // read into cafebazaarToken by Load when that is empty
    std::string contentService;       // base address of the game's content service (Myket releases)
    std::string myketPage;            // app page bases; the package identifier is appended
    std::string bazarPage;
  };
  Net net;
  Leaderboard leaderboard;
  Update update;

  // Request options of the network services.
  engine::net::HttpOptions HttpOptions() const;

  // The packaged defaults, the player's file, then the environment.
  static ServicesConfig Load();
  // The player's file path used by Load.
  static std::string FilePath();
  // Reads a document's text into out (fields it lacks keep their values); false with a reason.
  static bool FromText(const std::string& text, ServicesConfig& out, std::string& error);
  // Applies the environment overrides; bad values are logged and ignored.
  void ApplyEnvironment();
  // Reads the token files into empty tokens; an unreadable file is logged by name.
  void ReadTokenFiles();

  // The process's config, loaded on first use (so a bad file is reported once) with the command
  // line's store applied; main thread. Forgotten when the engine resets.
  static const ServicesConfig& Shared();
  static void ForgetShared();
};

}  // namespace game
