#pragma once
// The text of a language file as a key-to-text table. One entry a line, "key=text": the key is
// everything before the first "=", the text everything after it, neither trimmed; "\n" (a
// backslash and n) in a text is a line break. Lines starting with "#" and lines without "=" are
// skipped; "\r\n" and "\n" both end a line; a leading byte-order mark is dropped. A key met a
// second time keeps its first text, and the repeat is logged with the file and line.
#include <map>
#include <string>

namespace game {

using LanguageTable = std::map<std::string, std::string>;

// Adds the entries of text to table; file names the source in log lines. Returns the number of
// repeated keys skipped.
int ParseLanguageTable(const std::string& text, const std::string& file, LanguageTable& table);

}  // namespace game
