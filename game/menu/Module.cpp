/*
 * Makes the menu's components known to the engine: their types go into TypeRegistry, their
 * interface handlers into UiMethods, and WriteMenuReport is hooked into the report. InstallMenu
 * does all of this on its first call and nothing on later ones. A handler is filed under a type
 * name and a method name, and the type name is the same string its class is registered with above,
 * so a rename has to change both places. The two settings panels share one helper for the handlers
 * they have in common.
 */
#include "game/menu/Module.h"

#include <string>

#include "engine/content/Report.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/menu/BgManager.h"
#include "game/menu/ButtonEffect.h"
#include "game/menu/GameSettingPanel.h"
#include "game/menu/MainManuCanvas.h"
#include "game/menu/MenuReport.h"
#include "game/menu/MenuScreenFixture.h"
#include "game/menu/ModePlaceholder.h"
#include "game/menu/MoreGameItem.h"
#include "game/menu/MoreGamePupUp.h"
#include "game/menu/OpenScene.h"
#include "game/menu/RadialGradientGenerator.h"
#include "game/menu/SafeArea.h"
#include "game/menu/SceneLoader.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ToastCanvas.h"
#include "game/menu/UIGradient.h"

namespace game {

namespace {

using engine::TypeRegistry;
using engine::ui::Toggle;
using engine::ui::UiMethods;

// The handlers both settings panels share, under each panel's own name.
template <class T>
void RegisterPanel(const std::string& name) {
  // For a method that T inherits, &T::Name has the base class's member-pointer type. The casts
  // turn it into a pointer to a member of T and would also pick one overload if there were
  // several. A class passed here must offer all five methods with these signatures, or the
  // template does not compile. A virtual method such as RefreshCanvas still runs the override of
  // the actual object.
  UiMethods::Register<T>(name, "RefreshCanvas", static_cast<void (T::*)()>(&T::RefreshCanvas));
  UiMethods::Register<T>(name, "OnMusicChanged",
                         static_cast<void (T::*)(Toggle*)>(&T::OnMusicChanged));
  UiMethods::Register<T>(name, "OnSoundChanged",
                         static_cast<void (T::*)(Toggle*)>(&T::OnSoundChanged));
  UiMethods::Register<T>(name, "OnAimSensitivityChanged",
                         static_cast<void (T::*)(float)>(&T::OnAimSensitivityChanged));
  UiMethods::Register<T>(name, "OnFullscreenChanged",
                         static_cast<void (T::*)(Toggle*)>(&T::OnFullscreenChanged));
}

}  // namespace

void InstallMenu() {
  // The flag is set before any registration, so a second call returns at once and WriteMenuReport
  // is not added to the report twice.
  static bool done = false;
  if (done) return;
  done = true;
  // The strings repeat the class names letter for letter, unusual spellings included; the handler
  // registrations below rely on the same strings.
  TypeRegistry::Register<BgManager>("BgManager");
  TypeRegistry::Register<OpenScene>("OpenScene");
  TypeRegistry::Register<SceneLoader>("SceneLoader");
  TypeRegistry::Register<MainManuCanvas>("MainManuCanvas");
  TypeRegistry::Register<SettingPanel>("SettingPanel");
  TypeRegistry::Register<GameSettingPanel>("GameSettingPanel");
  TypeRegistry::Register<ToastCanvas>("ToastCanvas");
  TypeRegistry::Register<ToastMotion>("ToastMotion");
  TypeRegistry::Register<SafeArea>("SafeArea");
  TypeRegistry::Register<MoreGamePupUp>("MoreGamePupUp");
  TypeRegistry::Register<MoreGameItem>("MoreGameItem");
  TypeRegistry::Register<UIGradient>("UIGradient");
  TypeRegistry::Register<RadialGradientGenerator>("RadialGradientGenerator");
  TypeRegistry::Register<ButtonEffect>("ButtonEffect");
  TypeRegistry::Register<ModePlaceholder>("ModePlaceholder");
  TypeRegistry::Register<MenuScreenFixture>("MenuScreenFixture");

  using M = MainManuCanvas;
  // The pair type admits only methods of this class that take nothing and return void. A handler
  // with an argument does not fit this table and needs its own Register call, as OnLanguageChanged
  // has below.
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (M::*)()>>{
           {"OnLevelMode", &M::OnLevelMode},
           {"OnHunterMode", &M::OnHunterMode},
           {"OnIslandMode", &M::OnIslandMode},
           {"ShowPupUpHunterMode", &M::ShowPupUpHunterMode},
           {"ShowPupUpIslandMode", &M::ShowPupUpIslandMode},
           {"OnClosePupUpHunterMode", &M::OnClosePupUpHunterMode},
           {"OnClosePupUpIslandMode", &M::OnClosePupUpIslandMode},
           {"OnSettingButton", &M::OnSettingButton},
           {"OnRateButton", &M::OnRateButton},
           {"OnMoreGameButton", &M::OnMoreGameButton},
           {"OnCloseApplication", &M::OnCloseApplication},
           {"OnTitleHiddentClick", &M::OnTitleHiddentClick},
           {"OnCloseRatePupUp", &M::OnCloseRatePupUp},
           {"SetRandomGround", &M::SetRandomGround}})
    UiMethods::Register<M>("MainManuCanvas", name, fn);

  RegisterPanel<SettingPanel>("SettingPanel");
  // These handlers are registered for this panel alone, next to the shared five; GameSettingPanel
  // gets its own retry and home handlers instead.
  UiMethods::Register<SettingPanel>("SettingPanel", "OnLanguageChanged",
                                    &SettingPanel::OnLanguageChanged);
  UiMethods::Register<SettingPanel>("SettingPanel", "OnBackButton", &SettingPanel::OnBackButton);
  UiMethods::Register<SettingPanel>("SettingPanel", "OpenUrl", &SettingPanel::OpenUrl);
  RegisterPanel<GameSettingPanel>("GameSettingPanel");
  UiMethods::Register<GameSettingPanel>("GameSettingPanel", "OnRetryButton",
                                        &GameSettingPanel::OnRetryButton);
  UiMethods::Register<GameSettingPanel>("GameSettingPanel", "OnHomeButton",
                                        &GameSettingPanel::OnHomeButton);
  UiMethods::Register<MoreGamePupUp>("MoreGamePupUp", "ShowMoreGamePupUp",
                                     &MoreGamePupUp::ShowMoreGamePupUp);
  UiMethods::Register<MoreGamePupUp>("MoreGamePupUp", "CloseMoreGamePupUp",
                                     &MoreGamePupUp::CloseMoreGamePupUp);
  UiMethods::Register<MoreGameItem>("MoreGameItem", "OnGameClick", &MoreGameItem::OnGameClick);
  UiMethods::Register<ModePlaceholder>("ModePlaceholder", "OnBackToMenu",
                                       &ModePlaceholder::OnBackToMenu);
  UiMethods::Register<ToastCanvas>("ToastCanvas", "CloseToast", &ToastCanvas::CloseToast);

  // The lambda captures nothing, so it depends on no object of a scene and can be called after any
  // menu component is gone.
  engine::Report::AddContributor([](nlohmann::ordered_json& r) { WriteMenuReport(r); });
}

}  // namespace game
