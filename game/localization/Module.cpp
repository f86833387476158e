/*
 * Makes the localization components known to the engine by name, and two of their methods known to
 * the UI in the same way.
 */
#include "game/localization/Module.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "game/localization/GameMultiLang.h"
#include "game/localization/LangDropDown.h"
#include "game/localization/RichTextLangDropDown.h"
#include "game/localization/RichTextTranslator.h"
#include "game/localization/TextTranslator.h"

namespace game {

void InstallLocalization() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so any later call returns without registering twice.
  done = true;
  using engine::TypeRegistry;
  TypeRegistry::Register<GameMultiLang>("GameMultiLang");
  TypeRegistry::Register<TextTranslator>("TextTranslator");
  TypeRegistry::Register<RichTextTranslator>("RichTextTranslator");
  TypeRegistry::Register<LangDropDown>("LangDropDown");
  TypeRegistry::Register<RichTextLangDropDown>("RichTextLangDropDown");
  // The drop-downs need no entry here, because LangDropDown adds its own listener to the Dropdown
  // in Awake.
  engine::ui::UiMethods::Register<GameMultiLang>("GameMultiLang", "ChangeLanguage",
                                                 &GameMultiLang::ChangeLanguage);
  engine::ui::UiMethods::Register<TextTranslator>("TextTranslator", "Translate",
                                                  &TextTranslator::Translate);
}

}  // namespace game
