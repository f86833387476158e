#pragma once
// The services config's section for what differs by store build: the store the build targets,
// the ad networks' identifiers with the behaviour of the desktop's stand-ins for them, the push
// service's app id, the analytics stand-in and the desktop's answer to the notification
// permission.
//   {"appStore": "playstore" | "myket" | "bazar",
//    "ads": {"networkA": {"rewardedUnitId": "...", "bannerUnitId": "...", SIMULATION},
//            "networkB": {"appKey": "...", "rewardedZoneId": "...", SIMULATION},
//            "networkC": {"appId": "...", "rewardedPlacementId": "...", SIMULATION}},
//    "push": {"appId": "..."},
//    "analytics": {"dependencies": "available" | "missing"},
//    "permissions": {"postNotifications": "granted" | "denied" | "deniedDontAskAgain"}}
// SIMULATION (all optional; the defaults are "ads.rewarded"'s): "fillRate" 0..1, "latency" and
// "duration" seconds, "loadErrorRate" and "showErrorRate" 0..1, "expiry" seconds, "seed".
// Environment: IRONPOST_APP_STORE (a store name); IRONPOST_ADS_FILL, IRONPOST_ADS_LATENCY and
// IRONPOST_ADS_DURATION apply to every network. The command line's --store beats both.
// A network whose identifiers are missing or not of their form is off; the reason names the
// field and never its value. Identifiers never reach a log line or a report.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace game {

struct ServicesConfig;

// How a desktop stand-in for an ad network serves.
struct AdSimulation {
  float fillRate = 1;       // share of loads that get an ad
  float latency = 1;        // seconds from a request to its answer
  float loadErrorRate = 0;  // share of loads that fail with a network error
  float showErrorRate = 0;  // share of shows that fail before the video starts
  float duration = 5;       // seconds of video before the reward is earned
  float expiry = 3600;      // seconds a loaded ad stays showable
  unsigned seed = 1;        // of the network's own draws (the game's random numbers stay apart)
};

// Values a network's section set itself; the rest come from "ads.rewarded".
struct AdSimulationOverrides {
  std::optional<float> fillRate, latency, loadErrorRate, showErrorRate, duration, expiry;
  std::optional<unsigned> seed;
};

struct AdNetworkConfig {
  bool present = false;  // the network has a section
  std::string problem;   // why the network is off; empty when usable
  AdSimulationOverrides simulation;
  bool usable() const { return present && problem.empty(); }
};

struct StoreBuildConfig {
  // What became of the config file: none found, read, or there but unusable (unreadable or
  // malformed); only a read file turns ad networks on.
  enum class FileState { missing, read, unusable };
  FileState fileState = FileState::missing;

  std::string appStore = "playstore";
  bool appStoreGiven = false;  // named by the file, the environment or the command line

  struct NetworkA : AdNetworkConfig {
    std::string rewardedUnitId;
    std::string bannerUnitId;  // optional: without it no banner is loaded
  } networkA;
  struct NetworkB : AdNetworkConfig {
    std::string appKey;
    std::string rewardedZoneId;
  } networkB;
  struct NetworkC : AdNetworkConfig {
    std::string appId;
    std::string rewardedPlacementId;
  } networkC;

  std::string pushAppId;
  std::string pushProblem;  // set when an app id is given but not of its form

  std::string analyticsDependencies = "available";
  std::string notificationPermission = "granted";

  // A network's behaviour: its own values over "ads.rewarded"'s.
  static AdSimulation Simulation(const ServicesConfig& config, const AdSimulationOverrides& own);
};

// Reads the section from a parsed document into out.build; false (with a reason) only for a
// wrong store name or a wrong setting of the analytics or permission stand-ins. Problems inside a
// network's or the push service's section turn that one off instead.
bool ReadStoreBuild(const nlohmann::json& doc, ServicesConfig& out, std::string& error);
// The environment overrides of the section; bad values are logged (not echoed) and ignored.
void ApplyStoreBuildEnvironment(ServicesConfig& config);

// The store given on the command line; it beats the file and the environment.
void SetCommandLineStore(const std::string& name);
void ApplyCommandLineStore(ServicesConfig& config);
void ForgetCommandLineStore();
// "playstore", "myket" or "bazar" (0, 1, 2); -1 for anything else.
int StoreIndex(const std::string& name);

}  // namespace game
