// The line format of the language files: keys, texts, comments, line ends, repeated keys.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/localization/LanguageTable.h"

namespace {

using game::LanguageTable;
using game::ParseLanguageTable;

// Feeds short literal texts to ParseLanguageTable and checks the map it fills, the count it
// returns and the lines it logs. The table-driven test looks up one key per case, while the other
// two compare whole tables across line ends and follow a key that comes three times.
struct LineCase {
  const char* what;
  const char* text;
  const char* key;
  const char* expected;  // nullptr: the key is absent
};

TEST(LanguageTableTest, LineFormat) {
  const LineCase cases[] = {
      {"plain entry", "play=PLAY\n", "play", "PLAY"},
      {"the text keeps further =", "sum=a=b\n", "sum", "a=b"},
      {"a comment holding = is skipped", "#note=x\n", "#note", nullptr},
      {"a line without = is skipped", "nothing here\nk=v\n", "nothing here", nullptr},
      {"a space before = stays in the key", "name =Ali\n", "name ", "Ali"},
      {"the key without that space is absent", "name =Ali\n", "name", nullptr},
      {"a space after = stays in the text", "name= Ali\n", "name", " Ali"},
      {"backslash n is a line break", "two=one\\ntwo\n", "two", "one\ntwo"},
      {"CRLF leaves no carriage return", "k=v\r\nz=w\r\n", "k", "v"},
      {"the last line needs no line end", "a=1\nb=2", "b", "2"},
      {"empty lines are skipped", "\n\nk=v\n\n", "k", "v"},
      {"a byte-order mark is not part of the first key", "\xEF\xBB\xBFk=v\n", "k", "v"},
      {"an empty text is an entry", "blank=\n", "blank", ""},
  };
  for (const auto& c : cases) {
    // A new table per case, since several cases use the same key and an earlier entry could answer
    // a later lookup.
    LanguageTable t;
    ParseLanguageTable(c.text, "Languages/Test", t);
    auto it = t.find(c.key);
    // Null asks for absence; the empty string of the last case still asks for an entry.
    if (!c.expected) {
      EXPECT_EQ(it, t.end()) << c.what;
    } else {
      ASSERT_NE(it, t.end()) << c.what;
      EXPECT_EQ(it->second, c.expected) << c.what;
    }
  }
}

TEST(LanguageTableTest, CrlfAndLfGiveTheSameTable) {
  LanguageTable lf, crlf;
  ParseLanguageTable("# head\na=1\nb=x=y\n\nc=line\\nbreak\n", "lf", lf);
  ParseLanguageTable("# head\r\na=1\r\nb=x=y\r\n\r\nc=line\\nbreak\r\n", "crlf", crlf);
  EXPECT_EQ(lf, crlf);
  // Two empty tables would be equal as well, so the size pins a, b and c.
  EXPECT_EQ(lf.size(), 3u);
}

TEST(LanguageTableTest, ARepeatedKeyKeepsItsFirstTextAndLogsFileAndLine) {
  engine::LogCapture log;
  LanguageTable t;
  int repeats = ParseLanguageTable("# c\nplay=PLAY\nquit=QUIT\nplay=AGAIN\nplay=THIRD\nend=E\n",
                                   "Languages/En", t);
  EXPECT_EQ(repeats, 2);
  EXPECT_EQ(t.at("play"), "PLAY");
  // The load goes on past the repeats.
  EXPECT_EQ(t.at("end"), "E");
  EXPECT_EQ(log.Count("Languages/En:4: key [play] repeats line 2"), 1);
  EXPECT_EQ(log.Count("Languages/En:5: key [play] repeats line 2"), 1);
  EXPECT_EQ(log.Count("repeats"), 2);
}

}  // namespace
