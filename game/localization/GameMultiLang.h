#pragma once
// The language service: the language in force (from "_language", else the store's default), the
// store this build targets, and the font of the language. Long-lived.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Font.h"

namespace game {

class GameMultiLang : public engine::Component {
 public:
  enum class Language : int { Farsi = 0, English = 1 };
  enum class AppStores : int { playstore = 0, myket = 1, bazar = 2 };

  static constexpr const char* kLanguageKey = "_language";

  // The live service; reads null until one exists.
  static inline engine::Ref<GameMultiLang> Instance;

  Language currentLanguage = Language::Farsi;
  AppStores currentAppStore = AppStores::playstore;  // set per build in the scene

  // The first becomes Instance and survives scene changes; every copy then loads, so a copy
  // made by reloading a scene refreshes the language before it removes itself.
  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v("currentAppStore", currentAppStore); }

  // Recomputes currentLanguage from the settings store.
  void LoadLanguage();
  // "Fa" and "En"; anything else is the store's default (English on Google Play).
  Language GetCurrentLanguage(const std::string& lang) const;
  static std::string GetStringLanguageByEnum(Language language);
  // The font of the current language; null if the resource is missing.
  std::shared_ptr<engine::ui::Font> LoadFont() const;

  // For readers that may run without the service (a scene started on its own): the instance's
  // values, else the settings store's language with a Google Play default.
  static Language CurrentLanguage();
  static AppStores CurrentAppStore();
  static bool IsEnglish() { return CurrentLanguage() == Language::English; }
  static std::shared_ptr<engine::ui::Font> CurrentFont();
  // One of two built-in texts by the current language.
  static const std::string& Pick(const std::string& english, const std::string& farsi) {
    return IsEnglish() ? english : farsi;
  }
};

}  // namespace game
