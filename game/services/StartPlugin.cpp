#include "game/services/StartPlugin.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AnalyticsLog.h"

namespace game {

void StartPlugin::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  if (GameMultiLang::CurrentAppStore() == GameMultiLang::AppStores::bazar) return;
  // The local log needs no dependency check: it is usable at once.
  analyticsReady = true;
  engine::Log::Debug("Analytics ready");
  SetAnalyticsEvent("Enter", "Splash", 1);
}

void StartPlugin::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void StartPlugin::SetAnalyticsEvent(const std::string& name, const std::string& parameterName,
                                    int value) {
  if (!analyticsReady) return;
  AnalyticsLog::Send(name, parameterName, value);
}

void StartPlugin::Send(const std::string& name, const std::string& parameterName, int value) {
  if (instance) instance->SetAnalyticsEvent(name, parameterName, value);
}

}  // namespace game
