#pragma once
// The language layer, as scenes and templates use it.
//
// - GameMultiLang (long-lived, one per build's entry scene; prefabs/services/GameMultiLang):
//   the current language ("_language": "Fa"/"En", else the store's default), the table of
//   assets/Languages/<code>, and the language's font (LoadFont / CurrentFont()).
//   Code reads GameMultiLang::CurrentLanguage(), IsEnglish(), Pick(english, farsi) for its own
//   built-in two-language texts, and Traduction(key) for a table entry.
// - TextTranslator on an object with a Text: {"type": "TextTranslator", "fields": {"key": "k"}}
//   puts the table's text of k in the Text (nothing for an unknown key, which is logged) and
//   sets its font to the language's; "translate": false changes only the font.
// - RichTextTranslator: {"myText": {"ref": id, "component": "Text"} (default: the Text on its
//   object), "key", "fontSizeEn", "fontSizeFa" (largest best-fit size, or the size without best
//   fit), "alignmentEn", "alignmentFa" (TextAnchor numbers)}; the font stays the scene's.
// - LangDropDown, RichTextLangDropDown beside a Dropdown: {"myLangs": ["Fa", "En"]}, one code
//   per option; a pick stores "_language_index" and "_language" and restarts at build index 0.
// - Switching from code (settings panel): GameMultiLang::Instance->ChangeLanguage("En"), then
//   reload the scene so every translator runs again.
//
// Every key must be in both assets/Languages/En and Fa (a test walks all content for it), and a
// shipped Text holding letters must have a translator or be one of a pair the game shows by
// language (the test's kPickedByLanguage list). Farsi entries are stored shaped, in visual
// order; write the readable source above the entry as "#~key=text" and run
// `python3 tools/farsi.py --table`. Each part of the game keeps its keys in a block of its own.

namespace game {

// Registers the language service, the translators and the language drop-downs (idempotent).
void InstallLocalization();

}  // namespace game
