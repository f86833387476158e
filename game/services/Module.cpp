/*
 * Connects the services to the engine at startup: component types for content to name, a UI
 * method, the store choice, the ad clock, the report section and the reset work. InstallServices
 * does this once per process. What it registers stays in place through an engine reset, while the
 * Reset hook clears the state the services have gathered.
 */
#include "game/services/Module.h"

#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/localization/GameMultiLang.h"
#include "game/services/AdManager.h"
#include "game/services/AdScreenFixture.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/AudioManager.h"
#include "game/services/BaseNotification.h"
#include "game/services/GameModeManager.h"
#include "game/services/NetServices.h"
#include "game/services/PushService.h"
#include "game/services/SSTools.h"
#include "game/services/ServicesConfig.h"
#include "game/services/ServicesReport.h"
#include "game/services/StartPlugin.h"
#include "game/services/ads/Networks.h"

namespace game {

void InstallServices() {
  static bool done = false;
  // A repeated call has to stop here, or the hooks would be added twice and the ad networks would
  // tick twice a frame.
  if (done) return;
  done = true;
  using engine::TypeRegistry;
  TypeRegistry::Register<GameModeManager>("GameModeManager");
  TypeRegistry::Register<AudioManager>("AudioManager");
  TypeRegistry::Register<AdManager>("AdManager");
  TypeRegistry::Register<StartPlugin>("StartPlugin");
  TypeRegistry::Register<BaseNotification>("BaseNotification");
  TypeRegistry::Register<RemoveClone>("RemoveClone");
  TypeRegistry::Register<AdScreenFixture>("AdScreenFixture");
  engine::ui::UiMethods::Register<AdManager>("AdManager", "OpenAdUrl", &AdManager::OpenAdUrl);
  RegisterNetServices();

  // The store build is configuration: a store named by the services config, its environment
  // override or the command line is every language service's.
  GameMultiLang::SetBuildStoreSource([]() -> std::optional<GameMultiLang::AppStores> {
    // Looked up on each call, not captured once, because the Reset hook below forgets the shared
    // configuration.
    const StoreBuildConfig& b = ServicesConfig::Shared().build;
    int store = StoreIndex(b.appStore);
    // No store given, or a name without an index, returns no value instead of forcing a store.
    if (!b.appStoreGiven || store < 0) return std::nullopt;
    // The cast relies on StoreIndex numbering the stores exactly as AppStores does; change both
    // together.
    return static_cast<GameMultiLang::AppStores>(store);
  });
  // The ad networks and their videos run on real time: they go on while the game is paused.
  engine::Engine::AddHook(engine::Engine::Phase::Tweens,
                          [] { ads::TickNetworks(engine::Time::unscaledDeltaTime); });
  engine::Report::AddContributor([](nlohmann::ordered_json& r) { WriteServicesReport(r); });
  engine::Engine::AddHook(engine::Engine::Phase::Reset, [] {
    ads::ResetNetworks();
    PushService::Reset();
    AnalyticsLog::Clear();
    // Forgotten so that the next use of Shared does not carry on with the settings from before the
    // reset.
    ServicesConfig::ForgetShared();
    ForgetCommandLineStore();
  });
}

}  // namespace game
