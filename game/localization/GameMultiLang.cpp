#include "game/localization/GameMultiLang.h"

#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

namespace {
const char* FontPathFor(GameMultiLang::Language language) {
  return language == GameMultiLang::Language::English ? "AssetFont/GUAVA CANDY"
                                                      : "AssetFont/SARBAZ";
}

GameMultiLang::Language LanguageFor(const std::string& code, GameMultiLang::AppStores store) {
  if (code == "Fa") return GameMultiLang::Language::Farsi;
  if (code == "En") return GameMultiLang::Language::English;
  return store == GameMultiLang::AppStores::playstore ? GameMultiLang::Language::English
                                                      : GameMultiLang::Language::Farsi;
}
}  // namespace

void GameMultiLang::Awake() {
  bool duplicate = Instance && Instance.get() != this;
  if (duplicate) {
    engine::Object::Destroy(gameObject());
  } else {
    Instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
  }
  LoadLanguage();
}

void GameMultiLang::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void GameMultiLang::LoadLanguage() {
  currentLanguage = GetCurrentLanguage(engine::Settings::GetString(kLanguageKey, ""));
}

GameMultiLang::Language GameMultiLang::GetCurrentLanguage(const std::string& lang) const {
  return LanguageFor(lang, currentAppStore);
}

std::string GameMultiLang::GetStringLanguageByEnum(Language language) {
  switch (language) {
    case Language::Farsi:
      return "Fa";
    case Language::English:
      return "En";
  }
  return "";
}

std::shared_ptr<engine::ui::Font> GameMultiLang::LoadFont() const {
  return engine::Resources::Load<engine::ui::Font>(FontPathFor(currentLanguage));
}

GameMultiLang::Language GameMultiLang::CurrentLanguage() {
  if (Instance) return Instance->currentLanguage;
  return LanguageFor(engine::Settings::GetString(kLanguageKey, ""), AppStores::playstore);
}

GameMultiLang::AppStores GameMultiLang::CurrentAppStore() {
  return Instance ? Instance->currentAppStore : AppStores::playstore;
}

std::shared_ptr<engine::ui::Font> GameMultiLang::CurrentFont() {
  return engine::Resources::Load<engine::ui::Font>(FontPathFor(CurrentLanguage()));
}

}  // namespace game
