/*
 * Adds the language choice, back button and links to the shared settings panel, and keeps the
 * first panel reachable through Instance.
 */
#include "game/menu/SettingPanel.h"

#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/StoreLinks.h"

namespace game {

void SettingPanel::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
  } else {
    Instance = this;
  }
  RefreshCanvas();
}

void SettingPanel::Fields(engine::FieldVisitor& v) {
  SettingsPanelBase::Fields(v);
  v("englishMark", englishMark);
  v("farsiMark", farsiMark);
}

void SettingPanel::RefreshCanvas() {
  SettingsPanelBase::RefreshCanvas();
  bool english = GameMultiLang::IsEnglish();
  // Exactly one mark is switched on, as any language other than English counts as Farsi here.
  if (englishMark) englishMark->SetActive(english);
  if (farsiMark) farsiMark->SetActive(!english);
}

void SettingPanel::OnDestroy() {
  // A removed duplicate leaves the first panel's entry in place.
  if (Instance.get() == this) Instance = nullptr;
}

void SettingPanel::OnLanguageChanged(std::string lang) {
  // The match is exact: "fa" is logged and changes nothing.
  if (lang != "Fa" && lang != "En") {
    engine::Log::Warning("Settings: unknown language code '" + lang + "'");
    return;
  }
  // Without a GameMultiLang object the code is written straight to the settings; the menu is
  // reloaded either way.
  if (GameMultiLang::Instance)
    GameMultiLang::Instance->ChangeLanguage(lang);
  else
    engine::Settings::SetString(GameMultiLang::kLanguageKey, lang);
  engine::SceneManager::LoadScene("MainMenu");
}

void SettingPanel::OnBackButton() { gameObject()->SetActive(false); }

void SettingPanel::OpenUrl(std::string url) { menu::OpenPage(url); }

}  // namespace game
