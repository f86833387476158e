#include "game/localization/GameMultiLang.h"

#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/SceneErrorScreen.h"
#include "game/localization/TextTranslator.h"

namespace game {

namespace {

using Language = GameMultiLang::Language;

LanguageTable& SharedTable() {
  static LanguageTable table;
  return table;
}
// The language last asked of LoadTable (its table, or the fallback's, is loaded); empty before
// the first load.
std::string& AskedCode() {
  static std::string code;
  return code;
}

const char* FontPathFor(Language language) {
  return language == Language::English ? "AssetFont/GUAVA CANDY" : "AssetFont/SARBAZ";
}

Language LanguageFor(const std::string& code, GameMultiLang::AppStores store) {
  if (code == "Fa") return Language::Farsi;
  if (code == "En") return Language::English;
  return store == GameMultiLang::AppStores::playstore ? Language::English : Language::Farsi;
}

bool ReadTable(Language language, LanguageTable& table) {
  std::string path = "Languages/" + GameMultiLang::GetStringLanguageByEnum(language);
  std::string file = engine::Resources::FindFile(path, {".txt"});
  std::string text;
  if (file.empty() || !engine::Resources::ReadText(file, text)) return false;
  ParseLanguageTable(text, path, table);
  return true;
}

// Fills the shared table for language, or for the other one when its table is missing; returns
// the language actually loaded.
Language LoadTable(Language language) {
  LanguageTable& table = SharedTable();
  table.clear();
  Language other = language == Language::English ? Language::Farsi : Language::English;
  Language loaded = language;
  if (!ReadTable(language, table)) {
    std::string want = "Languages/" + GameMultiLang::GetStringLanguageByEnum(language);
    std::string instead = "Languages/" + GameMultiLang::GetStringLanguageByEnum(other);
    table.clear();
    if (ReadTable(other, table)) {
      engine::Log::Error("GameMultiLang: no language table " + want + "; showing " + instead);
      loaded = other;
    } else {
      engine::Log::Error("GameMultiLang: no language table " + want + " nor " + instead +
                         "; texts stay empty");
    }
  }
  AskedCode() = GameMultiLang::GetStringLanguageByEnum(language);
  return loaded;
}

std::function<std::optional<GameMultiLang::AppStores>()>& StoreSource() {
  static std::function<std::optional<GameMultiLang::AppStores>()> source;
  return source;
}

std::optional<GameMultiLang::AppStores> BuildStore() {
  return StoreSource() ? StoreSource()() : std::nullopt;
}

}  // namespace

void GameMultiLang::SetBuildStoreSource(std::function<std::optional<AppStores>()> source) {
  StoreSource() = std::move(source);
}

void GameMultiLang::Awake() {
  // The build's store is configuration; the scene's value stands only without a source.
  if (auto store = BuildStore()) currentAppStore = *store;
  bool duplicate = Instance && Instance.get() != this;
  if (duplicate) {
    engine::Object::Destroy(gameObject());
    // The live service follows a choice made while this scene was away (a drop-down writes
    // the setting and restarts the app).
    Instance->LoadLanguage();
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
  std::string before = AskedCode();
  currentLanguage = LoadTable(GetCurrentLanguage(engine::Settings::GetString(kLanguageKey, "")));
  // The engine's screen for a scene that cannot be loaded speaks the player's language too
  // (English where a table lacks its keys: that screen must always have words).
  engine::ui::SceneErrorTexts texts;
  auto pick = [](const char* key, std::string& text) {
    auto it = SharedTable().find(key);
    if (it != SharedTable().end()) text = it->second;
  };
  pick("scene_error_title", texts.title);
  pick("scene_error_back", texts.back);
  pick("scene_error_quit", texts.quit);
  engine::ui::SceneErrorScreen::SetTexts(std::move(texts));
  // Long-lived objects (the advertiser's banner) are not rebuilt by the scene reload that
  // follows a switch: their texts follow here.
  if (!before.empty() && before != AskedCode())
    for (TextTranslator* t : engine::Object::FindObjectsOfType<TextTranslator>(true))
      if (t->gameObject()->scene() == engine::Engine::PersistentScene()) t->Translate();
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

std::optional<std::string> GameMultiLang::GetTraduction(const std::string& key) const {
  const LanguageTable& table = SharedTable();
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  engine::Log::Error("There is no key with name: [" + key + "] in your text files");
  return std::nullopt;
}

void GameMultiLang::ChangeLanguage(const std::string& newLang) {
  engine::Settings::SetString(kLanguageKey, newLang);
  LoadLanguage();
}

std::shared_ptr<engine::ui::Font> GameMultiLang::LoadFont() const {
  return engine::Resources::Load<engine::ui::Font>(FontPathFor(currentLanguage));
}

const LanguageTable& GameMultiLang::Table() { return SharedTable(); }

GameMultiLang::Language GameMultiLang::CurrentLanguage() {
  if (Instance) return Instance->currentLanguage;
  return LanguageFor(engine::Settings::GetString(kLanguageKey, ""), CurrentAppStore());
}

GameMultiLang::AppStores GameMultiLang::CurrentAppStore() {
  if (Instance) return Instance->currentAppStore;
  return BuildStore().value_or(AppStores::playstore);
}

std::shared_ptr<engine::ui::Font> GameMultiLang::CurrentFont() {
  return engine::Resources::Load<engine::ui::Font>(FontPathFor(CurrentLanguage()));
}

std::optional<std::string> GameMultiLang::Traduction(const std::string& key) {
  if (Instance) return Instance->GetTraduction(key);
  // No service: the table of the stored language (reloaded when that choice changed).
  Language want = CurrentLanguage();
  if (AskedCode() != GetStringLanguageByEnum(want)) LoadTable(want);
  const LanguageTable& table = SharedTable();
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  engine::Log::Error("There is no key with name: [" + key + "] in your text files");
  return std::nullopt;
}

}  // namespace game
