/*
 * Writes a table text, size and alignment into a Text according to the current language. Apply
 * does the work and records the language it used; Start compares that record with the language now
 * in force and applies again only on a difference.
 */
#include "game/localization/RichTextTranslator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/localization/GameMultiLang.h"

namespace game {

void RichTextTranslator::Fields(engine::FieldVisitor& v) {
  v("myText", myText);
  v("translateIt", translateIt);
  v("key", key);
  v("fontSizeEn", fontSizeEn);
  v("fontSizeFa", fontSizeFa);
  v("alignmentEn", alignmentEn);
  v("alignmentFa", alignmentFa);
}

engine::ui::Text* RichTextTranslator::target() const {
  if (myText) return myText.get();
  return gameObject()->GetComponent<engine::ui::Text>();
}

void RichTextTranslator::Start() {
  // The record starts at -1, which matches no language, so an Apply that found no text is tried
  // again here.
  if (appliedLanguage_ != static_cast<int>(GameMultiLang::CurrentLanguage())) Apply();
}

void RichTextTranslator::Apply() {
  engine::ui::Text* text = target();
  if (!text) {
    engine::Log::Warning("RichTextTranslator on '" + gameObject()->name + "' has no text");
    return;
  }
  if (translateIt) text->text = GameMultiLang::Traduction(key).value_or("");
  bool english = GameMultiLang::IsEnglish();
  // Rounds to the nearest whole size, halves away from zero: 20.5 gives 21.
  int size = static_cast<int>(std::lround(english ? fontSizeEn : fontSizeFa));
  text->resizeTextMaxSize = size;
  // Without auto-size the largest size is the size.
  if (!text->resizeTextForBestFit) text->fontSize = size;
  text->alignment = english ? alignmentEn : alignmentFa;
  appliedLanguage_ = static_cast<int>(GameMultiLang::CurrentLanguage());
}

}  // namespace game
