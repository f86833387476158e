#pragma once
// The language service: the language in force (from "_language", else the store's default), the
// store this build targets, the key-to-text table of the language ("Languages/En",
// "Languages/Fa") and the font of the language. Long-lived.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Font.h"
#include "game/localization/LanguageTable.h"

namespace game {

class GameMultiLang : public engine::Component {
 public:
  enum class Language : int { Farsi = 0, English = 1 };
  enum class AppStores : int { playstore = 0, myket = 1, bazar = 2 };

  static constexpr const char* kLanguageKey = "_language";
  static constexpr const char* kLanguageIndexKey = "_language_index";

  // The live service; reads null until one exists.
  static inline engine::Ref<GameMultiLang> Instance;

  Language currentLanguage = Language::Farsi;
  // The store this build targets: from the build's source when that names one (the services
  // config), else as the scene sets it.
  AppStores currentAppStore = AppStores::playstore;

  // The first becomes Instance and survives scene changes; every copy then loads, so a copy
  // made by reloading a scene refreshes the language (its own and the live service's) before it
  // removes itself.
  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v("currentAppStore", currentAppStore); }

  // Recomputes currentLanguage from the settings store and rebuilds the shared table from
  // "Languages/<code>". A missing table falls back to the other language's (logged once).
  void LoadLanguage();
  // "Fa" and "En"; anything else is the store's default (English on Google Play).
  Language GetCurrentLanguage(const std::string& lang) const;
  static std::string GetStringLanguageByEnum(Language language);
  // The text of key in the current language; nothing (and a log line) for an unknown key.
  std::optional<std::string> GetTraduction(const std::string& key) const;
  // Stores newLang ("Fa" or "En") as the player's choice and reloads.
  void ChangeLanguage(const std::string& newLang);
  // The font of the current language; null if the resource is missing.
  std::shared_ptr<engine::ui::Font> LoadFont() const;

  // The table shared by every copy of the service (empty until a first load).
  static const LanguageTable& Table();

  // Where every new service takes the build's store from (the services install it: the
  // services config and the command line); without a source, or when it names none, the
  // scene's value stands.
  static void SetBuildStoreSource(std::function<std::optional<AppStores>()> source);

  // For readers that may run without the service (a scene started on its own): the instance's
  // values, else the settings store's language with the build's store's default.
  static Language CurrentLanguage();
  static AppStores CurrentAppStore();
  static bool IsEnglish() { return CurrentLanguage() == Language::English; }
  static std::shared_ptr<engine::ui::Font> CurrentFont();
  // GetTraduction through the live service; without one, the table of CurrentLanguage() is
  // loaded on first use.
  static std::optional<std::string> Traduction(const std::string& key);
  // One of two built-in texts by the current language.
  static const std::string& Pick(const std::string& english, const std::string& farsi) {
    return IsEnglish() ? english : farsi;
  }
};

}  // namespace game
