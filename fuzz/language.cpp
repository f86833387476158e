// The language-table parser, as the game meets a language file: whatever the text, no crash, and
// the table holds only what the format allows (keys of one line that do not open a comment).
#include <cstdlib>

#include "fuzz/FuzzSetup.h"
#include "game/localization/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  game::LanguageTable table;
  game::ParseLanguageTable(fuzz::Text(data, size), "Languages/Fuzz", table);
  for (const auto& [key, text] : table) {
    if (key.find('\n') != std::string::npos || key.find('=') != std::string::npos) std::abort();
    if (!key.empty() && key.front() == '#') std::abort();
  }
  return 0;
}
