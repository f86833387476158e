/*
 * Starts the outside services once per run and guards analytics events until they may be sent.
 * Awake makes the first component the shared instance and calls BackgroundLoad, which starts the
 * ad client, push, the permission request and the analytics check in turn. The check's callback
 * runs on the worker thread and sets analyticsReady, the flag SetAnalyticsEvent tests before it
 * passes an event on.
 */
#include "game/services/StartPlugin.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Worker.h"
#include "engine/platform/Permissions.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AnalyticsService.h"
#include "game/services/PushService.h"
#include "game/services/ServicesConfig.h"
#include "game/services/ads/NetworkA.h"
#include "game/services/ads/Networks.h"

namespace game {

using engine::Log;
using engine::Permissions;

void StartPlugin::Awake() {
  if (instance && instance.get() != this) {
    // A copy from a reloaded scene starts nothing again.
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  BackgroundLoad();
}

// The check's callback holds a raw this, so the worker is drained before the object goes. A
// duplicate never set checking_ and does not wait, and since it is not the instance it leaves the
// real one registered.
void StartPlugin::OnDestroy() {
  if (checking_) engine::Worker::Drain();
  if (instance.get() == this) instance.reset();
}

void StartPlugin::BackgroundLoad() {
  if (GameMultiLang::CurrentAppStore() == GameMultiLang::AppStores::bazar) return;
  const ServicesConfig& config = ServicesConfig::Shared();
  const StoreBuildConfig& b = config.build;

  // Network A's client; the ad manager loads its ads.
  ads::EnsureNetworksConfigured();
  if (ads::NetworkA::Get().enabled()) ads::NetworkA::Get().Initialize(nullptr);

  // A malformed push section and an absent id get different warnings. With no file read, neither
  // applies and nothing is logged.
  if (!b.pushAppId.empty())
    PushService::Initialize(b.pushAppId);
  else if (!b.pushProblem.empty())
    Log::Warning("Push service is off: " + b.pushProblem);
  else if (b.fileState == StoreBuildConfig::FileState::read)
    Log::Warning("Push service is not configured: it is off");

  // The answer has to be in place before the request below. Anything but the two denials counts as
  // granted.
  Permissions::SetDesktopAnswer(b.notificationPermission == "denied" ? Permissions::Answer::denied
                                : b.notificationPermission == "deniedDontAskAgain"
                                    ? Permissions::Answer::deniedDontAskAgain
                                    : Permissions::Answer::granted);
  Permissions::Request(
      kNotificationPermission,
      {[](const std::string& p) { Log::Info(p + " PermissionCallbacks_PermissionGranted"); },
       [](const std::string& p) { Log::Info(p + " PermissionCallbacks_PermissionDenied"); },
       [](const std::string& p) { Log::Info(p + " PermissionDeniedAndDontAskAgain"); }});

  // Set before the check starts, so that OnDestroy waits for it from then on.
  checking_ = true;
  AnalyticsService::CheckAndFixDependenciesAsync(
      b.analyticsDependencies == "missing",
      // On the worker thread: only the flag, a log line and one event (all safe from there).
      [this](AnalyticsService::DependencyStatus status) {
        // The first event calls the service directly, because SetAnalyticsEvent would drop it
        // while the flag is still false.
        if (status == AnalyticsService::DependencyStatus::Available) {
          Log::Debug("Analytics is ready");
          // "Enter" goes first, before the open gate lets the main thread's events through.
          AnalyticsService::LogEvent("Enter", "Splash", 1);
          analyticsReady.store(true);
        } else {
          analyticsReady.store(false);
          Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                     AnalyticsService::Name(status));
        }
      });
}

void StartPlugin::SetAnalyticsEvent(const std::string& name, const std::string& parameterName,
                                    int value) {
  if (!analyticsReady.load()) return;
  AnalyticsService::LogEvent(name, parameterName, value);
}

void StartPlugin::Send(const std::string& name, const std::string& parameterName, int value) {
  if (instance) instance->SetAnalyticsEvent(name, parameterName, value);
}

}  // namespace game
