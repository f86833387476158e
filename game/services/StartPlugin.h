#pragma once
// Start-up services and the one gate for analytics events: network A's client, the push
// service, the notification permission and the analytics service, whose dependency check ends
// on the game's worker thread. Cafebazaar builds start none of them, so their gated events are
// dropped.
#include <atomic>
#include <string>

#include "engine/core/Component.h"

namespace game {

class StartPlugin : public engine::Component {
 public:
  static inline engine::Ref<StartPlugin> instance;
  static constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

  // Set by the analytics check, which ends on the worker thread; read on the main thread.
  std::atomic<bool> analyticsReady{false};

  // The first becomes instance, survives scene changes and starts the services; a later one
  // removes its object and starts nothing.
  void Awake() override;
  // Waits for an analytics check still under way: it writes to this object.
  void OnDestroy() override;

  // Sent only once analytics is ready; dropped silently before. Any thread.
  void SetAnalyticsEvent(const std::string& name, const std::string& parameterName, int value);
  // For callers that may run without the service: through instance, dropped without it.
  static void Send(const std::string& name, const std::string& parameterName, int value);

 private:
  void BackgroundLoad();
  bool checking_ = false;
};

}  // namespace game
