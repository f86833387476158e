/*
 * Gathers the current state of the ad networks, banners, video player, analytics gate, push
 * service and reminders into one JSON object. The values are read from the live objects at the
 * moment of the call, so two calls in one run may differ. The finished object is stored under the
 * report's "services" key, with its own keys in the order they are written here.
 */
#include "game/services/ServicesReport.h"

#include <nlohmann/json.hpp>

#include "engine/platform/LocalNotifications.h"
#include "engine/ui/Text.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AdManager.h"
#include "game/services/PushService.h"
#include "game/services/ServicesConfig.h"
#include "game/services/StartPlugin.h"
#include "game/services/ads/AdVideo.h"
#include "game/services/ads/NetworkB.h"

namespace game {

void WriteServicesReport(nlohmann::ordered_json& report) {
  using nlohmann::ordered_json;
  const StoreBuildConfig& b = ServicesConfig::Shared().build;
  // Both tables are indexed by an enum's numeric value, so their order must follow the enums:
  // FileState::read is 1 and picks "read".
  static const char* kStores[] = {"playstore", "myket", "bazar"};
  static const char* kFile[] = {"missing", "read", "unusable"};
  ordered_json s;
  s["store"] = kStores[static_cast<int>(GameMultiLang::CurrentAppStore())];
  s["configFile"] = kFile[static_cast<int>(b.fileState)];
  auto& a = ads::NetworkA::Get();
  auto& nb = ads::NetworkB::Get();
  auto& c = ads::NetworkC::Get();
  s["networks"] = {
      {"A", {{"on", a.enabled()}, {"loads", a.loadsRequested()}, {"shows", a.showsStarted()}}},
      {"B", {{"on", nb.enabled()}, {"requests", nb.requests()}, {"shows", nb.showsStarted()}}},
      {"C", {{"on", c.enabled()}, {"prepares", c.prepares()}, {"shows", c.showsStarted()}}}};
  // Without an ad manager or a banner object the chains below give false, so both keys are still
  // written.
  AdManager* ads = AdManager::instance.get();
  s["networkBanner"] = ads && ads->bannerView && ads->bannerView->Visible();
  s["inGameBanner"] = ads && ads->customeBannerAd && ads->customeBannerAd->activeSelf();
  s["video"] = ads::AdVideo::Playing() ? ads::AdVideo::Network() : "";
  // The key exists only while an overlay does. The path must match the object names AdVideo gives
  // its overlay's children.
  if (engine::Object* o = ads::AdVideo::Overlay()) {
    auto* count = o->transform.Find("Video/PlayIcon/Countdown");
    auto* t = count ? count->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
    s["videoCountdown"] = t ? t->text : "";
  }
  // The short message on screen, if any (the no-ad toast among them).
  engine::Object* toast = engine::Object::Find("Message");
  auto* text = toast ? toast->GetComponentInChildren<engine::ui::Text>() : nullptr;
  s["toast"] = text ? text->text : "";
  s["analyticsReady"] = StartPlugin::instance && StartPlugin::instance->analyticsReady.load();
  s["push"] = PushService::initialized();
  s["reminders"] = {{"pending", engine::LocalNotifications::Pending().size()},
                    {"posted", engine::LocalNotifications::Posted()}};
  report["services"] = s;
}

}  // namespace game
