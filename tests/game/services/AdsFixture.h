#pragma once
// The ad manager as a build places it (language service with its store, then the ad manager
// with its in-game banner), over a services config of the test's own, and helpers that watch or
// close the video on screen as a player would.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/localization/GameMultiLang.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/ads/AdVideo.h"
#include "game/services/ads/NetworkA.h"
#include "game/services/ads/NetworkB.h"
#include "game/services/ads/NetworkC.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServicesConfigDir.h"

namespace ads_test {

using game::AdManager;
using game::GameMultiLang;
using testing_support::ServicesConfigDir;

class AdsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    for (const char* n : {"IRONPOST_ADS_FILL", "IRONPOST_ADS_LATENCY", "IRONPOST_ADS_DURATION",
                          "IRONPOST_APP_STORE"})
      unsetenv(n);
    services = std::make_unique<ServicesConfigDir>();
    EngineTest::SetUp();
    game::RegisterGameTypes();
    game::AnalyticsLog::Clear();
    engine::InputInjector::SetScreenSize({1920, 1080});
    game::SaveLoadSystem::CreateInstance();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
    EngineTest::TearDown();
    services.reset();
  }

  // Writes the config, then starts the services and runs the first frame (the managers'
  // Start); the store comes from the config.
  AdManager* Start(const nlohmann::json& config) {
    services->Write(config);
    return StartServices();
  }
  AdManager* StartServices() {
    engine::Object::Create("GameMultiLang")->AddComponent<GameMultiLang>();
    engine::Object* o = engine::Object::Create("AdManager");
    banner = engine::Object::Create("CustomeBannerAd", &o->transform);
    bannerChild = engine::Object::Create("Banner", &banner->transform);
    engine::ui::RectTransform::Of(bannerChild.get());
    auto* ads = o->AddComponent<AdManager>();
    ads->customeBannerAd = banner;
    RunFrames(1);
    return ads;
  }

  static game::ads::NetworkA& A() { return game::ads::NetworkA::Get(); }
  static game::ads::NetworkB& B() { return game::ads::NetworkB::Get(); }
  static game::ads::NetworkC& C() { return game::ads::NetworkC::Get(); }

  int Events(const std::string& name) {
    int n = 0;
    for (auto& e : game::AnalyticsLog::Events()) n += e.name == name;
    return n;
  }
  int Coins() { return game::SaveLoadSystem::Instance()->Data->GetCoin(); }
  engine::Object* Toast() { return engine::Object::Find("Message"); }
  std::string ToastText() {
    auto* t = Toast() ? Toast()->GetComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? t->text : "";
  }
  // A press and release on the video's close button, as a finger would.
  void TapClose() {
    engine::Object* close = AdManager::VideoCloseButton();
    ASSERT_TRUE(close) << "no video with a close button";
    engine::Vec2 p = close->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    engine::InputInjector::PointerDown(p);
    RunFrames(1);
    engine::InputInjector::PointerUp(p);
    RunFrames(2);
  }

  std::unique_ptr<ServicesConfigDir> services;
  engine::Ref<engine::Object> banner;
  engine::Ref<engine::Object> bannerChild;
};

}  // namespace ads_test
