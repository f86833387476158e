/*
 * Reads a language file's text into a key-to-text table in one pass, cutting lines off the front
 * of a view and unescaping each kept text. Repeats are judged within this one text, not against
 * what the table already holds.
 */
#include "game/localization/LanguageTable.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"

namespace game {

namespace {

// A backslash before any other character, or at the very end, is copied as it is.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int ParseLanguageTable(const std::string& text, const std::string& file, LanguageTable& table) {
  std::string_view rest(text);
  // Left in place, the mark would become part of the first line's key.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  // Where each key of this file was first seen, for the repeat's log line.
  std::unordered_map<std::string, int> firstLine;
  int repeats = 0;
  int lineNumber = 0;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Counted before any line is skipped, so logged numbers match the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key(line.substr(0, eq));
    auto [seen, fresh] = firstLine.try_emplace(key, lineNumber);
    if (!fresh) {
      ++repeats;
      engine::Log::Warning(file + ":" + std::to_string(lineNumber) + ": key [" + key +
                           "] repeats line " + std::to_string(seen->second) +
                           "; the first entry is kept");
      continue;
    }
    // An entry the table held before this call is replaced; only the first "=" splits, so "a=b=c"
    // stores "b=c" under "a".
    table.insert_or_assign(std::move(key), Unescape(line.substr(eq + 1)));
  }
  return repeats;
}

}  // namespace game
