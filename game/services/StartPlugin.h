#pragma once
// Start-up services and the one gate for analytics events. On the desktop the analytics service
// is the local event log, ready as soon as the service starts; Cafebazaar builds start nothing,
// so their gated events are dropped.
#include <string>

#include "engine/core/Component.h"

namespace game {

class StartPlugin : public engine::Component {
 public:
  static inline engine::Ref<StartPlugin> instance;

  bool analyticsReady = false;

  // The first becomes instance and survives scene changes; a later one removes its object.
  void Awake() override;
  void OnDestroy() override;

  // Sent only once analytics is ready; dropped silently before.
  void SetAnalyticsEvent(const std::string& name, const std::string& parameterName, int value);
  // For callers that may run without the service: through instance, dropped without it.
  static void Send(const std::string& name, const std::string& parameterName, int value);
};

}  // namespace game
