/*
 * Puts the table's text and the current language's font on the Text beside it, and remembers the
 * language so that Start repeats the work only if it has changed.
 */
#include "game/localization/TextTranslator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/localization/GameMultiLang.h"

namespace game {

void TextTranslator::Start() {
  if (appliedLanguage_ != static_cast<int>(GameMultiLang::CurrentLanguage())) Translate();
}

void TextTranslator::Translate() {
  auto* text = gameObject()->GetComponent<engine::ui::Text>();
  if (!text) {
    engine::Log::Warning("TextTranslator on '" + gameObject()->name + "' has no text to translate");
    return;
  }
  // An unknown key empties the text instead of leaving the scene's words.
  if (translate) text->text = GameMultiLang::Traduction(key).value_or("");
  text->SetFont(GameMultiLang::CurrentFont());
  appliedLanguage_ = static_cast<int>(GameMultiLang::CurrentLanguage());
}

}  // namespace game
