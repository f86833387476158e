/*
 * Turns Farsi text from logical order into a string that can be drawn left to right as stored.
 * ShapeFarsi decodes the UTF-8, cuts it at line breaks and hands each line to ShapeLine, which
 * picks joined forms from the tables, reverses the line and then restores the digit and Latin
 * runs; AppendUtf8 encodes the outcome. Joins depend on logical neighbours, so shaping has to
 * finish before the reversal.
 */
#include "game/localization/FarsiText.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Font.h"

namespace game {

namespace {

// Presentation forms of a letter: isolated, final, initial, medial (0 where the letter has
// none: right-joining letters join only to the letter before them).
struct Forms {
  char32_t letter;
  char32_t isolated, final, initial, medial;
};

// The zeros are rules as well as gaps: no initial form means the letter never joins the next one,
// no final form means it never joins the one before. A changed zero therefore alters the
// neighbours' shapes too.
constexpr Forms kForms[] = {
    {0x0621, 0xFE80, 0, 0, 0},
    {0x0622, 0xFE81, 0xFE82, 0, 0},
    {0x0623, 0xFE83, 0xFE84, 0, 0},
    {0x0624, 0xFE85, 0xFE86, 0, 0},
    {0x0625, 0xFE87, 0xFE88, 0, 0},
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},
    {0x0627, 0xFE8D, 0xFE8E, 0, 0},
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},
    {0x0629, 0xFE93, 0xFE94, 0, 0},
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},
    {0x062F, 0xFEA9, 0xFEAA, 0, 0},
    {0x0630, 0xFEAB, 0xFEAC, 0, 0},
    {0x0631, 0xFEAD, 0xFEAE, 0, 0},
    {0x0632, 0xFEAF, 0xFEB0, 0, 0},
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},
    {0x0648, 0xFEED, 0xFEEE, 0, 0},
    {0x0649, 0xFEEF, 0xFEF0, 0, 0},
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},
    {0x0698, 0xFB8A, 0xFB8B, 0, 0},
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},
};

// Lam followed by an alef form: isolated and final ligatures.
struct LamAlef {
  char32_t alef;
  char32_t isolated, final;
};
constexpr LamAlef kLamAlef[] = {
    {0x0622, 0xFEF5, 0xFEF6},
    {0x0623, 0xFEF7, 0xFEF8},
    {0x0625, 0xFEF9, 0xFEFA},
    {0x0627, 0xFEFB, 0xFEFC},
};

const Forms* FormsOf(char32_t c) {
  for (const Forms& f : kForms)
    if (f.letter == c) return &f;
  return nullptr;
}

// Vowel marks sit on a letter without breaking its joins.
bool Transparent(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

// A code point outside the table, including the 0 that stands for no neighbour, joins nothing.
bool JoinsForward(char32_t c) {
  const Forms* f = FormsOf(c);
  return f && f->initial != 0;
}
bool JoinsBackward(char32_t c) {
  const Forms* f = FormsOf(c);
  return f && f->final != 0;
}

// Spaces and punctuation are not included, so they end a run.
bool LeftToRight(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0x06F0 && c <= 0x06F9) || (c >= 0x0660 && c <= 0x0669);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes cover the presentation forms: 0xFE91 becomes EF BA 91.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One line: joined forms, then visual order.
std::u32string ShapeLine(const std::u32string& in) {
  // Nearest code point in the direction of step that is not a vowel mark, or 0 past either end of
  // the line. The index is signed so that stepping back from 0 gives -1 and ends the loop.
  auto neighbour = [&](size_t i, int step) -> char32_t {
    for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(in.size());
         j += step)
      if (!Transparent(in[static_cast<size_t>(j)])) return in[static_cast<size_t>(j)];
    return 0;
  };

  std::u32string shaped;
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    const Forms* f = FormsOf(c);
    if (!f) {
      shaped += c;
      continue;
    }
    // Both sides must agree to join: hamza (0x0621) has no final form, so it stays isolated even
    // after a joining letter.
    bool prev = JoinsForward(neighbour(i, -1)) && f->final != 0;
    char32_t next = neighbour(i, +1);
    // Lam and alef are tested before the general rule, which would otherwise give them two
    // separate joined forms.
    if (c == 0x0644) {
      const LamAlef* la = nullptr;
      for (const LamAlef& l : kLamAlef)
        if (l.alef == next) la = &l;
      if (la) {
        shaped += prev ? la->final : la->isolated;
        // Skip the alef (and any marks before it): the ligature holds both.
        while (++i < in.size() && in[i] != la->alef) shaped += in[i];
        // The loop's own ++i then steps past the alef. Marks found between the two letters have
        // been written after the ligature.
        continue;
      }
    }
    bool nextJoin = f->initial != 0 && JoinsBackward(next);
    // For 0x0628 0x0627 0x0628 the first letter joins only forward (0xFE91), the alef only
    // backward (0xFE8E), and the last has an alef before it, which never joins forward, so it is
    // isolated (0xFE8F).
    shaped += prev && nextJoin ? f->medial : prev ? f->final : nextJoin ? f->initial : f->isolated;
  }

  // Visual order: the line runs right to left, left-to-right runs keep their order.
  std::reverse(shaped.begin(), shaped.end());
  for (size_t i = 0; i < shaped.size();) {
    if (!LeftToRight(shaped[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < shaped.size() && LeftToRight(shaped[j])) ++j;
    // The full reversal turned a number such as 12 into 21; reversing just that run again gives 12
    // at its new place in the line.
    std::reverse(shaped.begin() + static_cast<long>(i), shaped.begin() + static_cast<long>(j));
    i = j;
  }

  return shaped;
}

}  // namespace

// Meant to run once per text: shaped letters are not in the table, so a second pass would mostly
// just reverse the lines again.
std::string ShapeFarsi(const std::string& logicalUtf8) {
  // Each line is put in visual order by itself; the lines keep their order, top to bottom.
  std::u32string in = engine::ui::DecodeUtf8(logicalUtf8);
  std::string out;
  size_t start = 0;
  while (true) {
    size_t end = in.find(U'\n', start);
    // With no further break the count is npos, which takes the rest of the text. After a trailing
    // break start equals the size, which substr accepts, giving an empty last line.
    std::u32string line = in.substr(start, end == std::u32string::npos ? end : end - start);
    for (char32_t c : ShapeLine(line)) AppendUtf8(out, c);
    if (end == std::u32string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace game
