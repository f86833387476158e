/*
 * Gives a test a private config folder and a ready JSON document to fill it with. The constructor
 * makes the folder and points the environment at it, Write puts the text in place, and the
 * destructor takes both away. Each of these steps ends with ForgetShared, after its change to disk
 * or environment is complete. AllNetworks only builds a document, so a test can alter it before
 * passing it to Write.
 */
#pragma once
// A services config of the test's own: XDG_CONFIG_HOME points at a fresh folder while alive, and
// identifiers of every form (made up; no account owns them) for the ad networks and push.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/ServicesConfig.h"

namespace testing_support {

inline const std::string kUnitRewarded = "na-app-pub-1234567890123456/1234567890";
inline const std::string kUnitBanner = "na-app-pub-1234567890123456/0987654321";
inline const std::string kAppKeyB =
    "qwertyuiopasdfghjklzxcvbnmqwertyuiopasdfghjklzxcvbnmqwertyuiopasdfghjk";  // 70
inline const std::string kZoneB = "5f1e0c9a2b3d4e6f70819a2b";                  // 24
inline const std::string kAppIdC = "3f2b6a1c-9d4e-4f7a-8b2c-1d0e9f8a7b6c";
inline const std::string kPlacementC = "7c6b5a4d-3e2f-4a1b-9c8d-7e6f5a4b3c2d";
inline const std::string kPushAppId = "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d";
inline const std::string kAdvertiserLink =
    "https://ads.example.org/landing?utm_source=ironpost&utm_medium=banner&utm_campaign=winter";

// The environment variable belongs to the whole process, so keep one instance alive at a time.
class ServicesConfigDir {
 public:
  ServicesConfigDir() {
    static int n = 0;
    // The process id separates test programs running side by side and the counter separates
    // instances within one: the third in process 812 gets ironpost-services-812-3.
    dir_ = std::filesystem::temp_directory_path() /
           ("ironpost-services-" + std::to_string(getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "ironpost");
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    game::ServicesConfig::ForgetShared();
  }
  ~ServicesConfigDir() {
    unsetenv("XDG_CONFIG_HOME");
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    game::ServicesConfig::ForgetShared();
  }
  ServicesConfigDir(const ServicesConfigDir&) = delete;
  ServicesConfigDir& operator=(const ServicesConfigDir&) = delete;

  std::filesystem::path file() const { return dir_ / "ironpost" / "services.json"; }
  void Write(const nlohmann::json& doc) { WriteText(doc.dump(2)); }
  void WriteText(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before ForgetShared runs. The text isn't checked, which lets a test store malformed JSON.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
    game::ServicesConfig::ForgetShared();
  }

  // Every network, push and the advertiser link configured; each network fills every load
  // after `latency` and plays videos of `duration` seconds.
  static nlohmann::json AllNetworks(const std::string& store = "playstore", float latency = 0,
                                    float duration = 1, bool banner = false) {
    nlohmann::json a = {{"rewardedUnitId", kUnitRewarded}};
    if (banner) a["bannerUnitId"] = kUnitBanner;
    nlohmann::json doc = {
        {"appStore", store},
        {"ads",
         {{"rewarded", {{"fill", true}, {"latency", latency}, {"duration", duration}}},
          {"advertiserLink", kAdvertiserLink},
          {"networkA", a},
          {"networkB", {{"appKey", kAppKeyB}, {"rewardedZoneId", kZoneB}}},
          {"networkC", {{"appId", kAppIdC}, {"rewardedPlacementId", kPlacementC}}}}},
        {"push", {{"appId", kPushAppId}}}};
    return doc;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace testing_support
