#include "engine/content/Resources.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class TextTest : public UiTest {
 protected:
  Text* MakeText(const std::string& s, Vec2 size, const char* font = nullptr, int fontSize = 40) {
    Canvas* c = canvas_ ? canvas_ : (canvas_ = MakeCanvas());
    RectTransform* rt = MakeRect("text", c->gameObject(), {0.5f, 0.5f}, {0, 0}, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    if (font) t->font.SetPath(font);
    return t;
  }
  // Screen bounding box of the text's glyph quads.
  Rect Ink() {
    const auto& q = Draw().quads;
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& quad : q)
      for (Vec2 p : quad.corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    return Rect::MinMax(lo, hi);
  }
  Canvas* canvas_ = nullptr;
};

TEST_F(TextTest, EnglishGlyphsComeFromTheFontAndLandInTheAtlas) {
  Text* t = MakeText("Hello, world", {800, 100});
  const TextLayout& lay = t->layout();
  ASSERT_EQ(lay.glyphs.size(), 11u);  // the space is not a glyph
  Font* f = t->resolvedFont();
  ASSERT_NE(f, nullptr);
  for (const auto& g : lay.glyphs) {
    EXPECT_NE(g.glyph.index, 0u) << char(g.codepoint);
    EXPECT_EQ(f->FamilyOf(g.glyph.face), "DejaVu Sans");
  }
  const auto& quads = Draw().quads;
  ASSERT_EQ(quads.size(), 11u);
  for (const auto& q : quads) {
    EXPECT_EQ(q.texture, &f->atlas());
    EXPECT_TRUE(q.alphaMask);
  }
  // Left to right, in string order.
  for (size_t i = 1; i < quads.size(); ++i)
    EXPECT_GT(quads[i].corners[0].x, quads[i - 1].corners[0].x);
  // The atlas holds coverage where the first glyph's uvs point.
  const Image& atlas = f->atlas();
  Vec2 uv = (quads[0].uvs[0] + quads[0].uvs[2]) * 0.5f;
  int x = static_cast<int>(uv.x * atlas.width), y = static_cast<int>(uv.y * atlas.height);
  int cover = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      cover += atlas.pixels[(static_cast<size_t>(y + dy) * atlas.width + x + dx) * 4 + 3];
  EXPECT_GT(cover, 0);
}

// Shaped Farsi in visual order, from both presentation-form blocks.
struct FarsiCase {
  const char* name;
  const char* text;
  size_t glyphs;
};

TEST_F(TextTest, FarsiPresentationFormsHaveRealGlyphs) {
  const FarsiCase cases[] = {
      {"shorou (FE70-FEFF)", "\uFEB7\uFEAE\uFEED\uFEC9", 4},
      {"peh, keheh, farsi yeh (FB50-FDFF)", "\uFB58\uFB90\uFBFE\uFBFD", 4},
      {"lam-alef ligature and digits", "\uFEFB \u06F1\u06F2\u06F3", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    SetScreen({1920, 1080});
    canvas_ = nullptr;
    Text* t = MakeText(c.text, {800, 100}, "AssetFont/SARBAZ");
    Font* f = t->resolvedFont();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name(), "AssetFont/SARBAZ");
    const TextLayout& lay = t->layout();
    ASSERT_EQ(lay.glyphs.size(), c.glyphs);
    for (const auto& g : lay.glyphs) {
      EXPECT_NE(g.glyph.index, 0u) << std::hex << static_cast<unsigned>(g.codepoint);
      EXPECT_EQ(f->FamilyOf(g.glyph.face), "Noto Naskh Arabic");
    }
    // Drawn as stored: first character leftmost.
    for (size_t i = 1; i < lay.glyphs.size(); ++i) EXPECT_GT(lay.glyphs[i].x, lay.glyphs[i - 1].x);
    EXPECT_EQ(Draw().quads.size(), c.glyphs);
  }
}

TEST_F(TextTest, FontResourcesComeFromFontsJson) {
  auto english = Resources::Load<Font>("AssetFont/GUAVA CANDY");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->FamilyOf(0), "DejaVu Sans");
  EXPECT_EQ(english->baseStyle(), Font::Style::Bold);
  // An English font still draws Farsi through its chain.
  Font::Glyph g = english->Lookup(0xFEB7, Font::Style::Normal);
  EXPECT_NE(g.index, 0u);

  EXPECT_EQ(Resources::Load<Font>("AssetFont/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("AssetFont/Missing"));

  // A text with a font that does not load uses the default font and says so once.
  log.Clear();
  Text* t = MakeText("abc", {300, 100}, "AssetFont/Missing");
  RunFrames(5);
  EXPECT_EQ(log.Count("AssetFont/Missing"), 1);
  EXPECT_EQ(t->resolvedFont(), Font::Default().get());
  EXPECT_EQ(Draw().quads.size(), 3u);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    Vec2 box;
    int minSize, maxSize;
  };
  const Case cases[] = {
      {"Continue", {400, 60}, 10, 100},
      {"Continue", {400, 300}, 10, 100},
      {"A longer sentence that has to wrap over a few lines", {300, 200}, 8, 80},
      {"Tight", {30, 10}, 12, 40},  // nothing fits: the smallest size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Text* t = MakeText(c.text, c.box);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = c.minSize;
    t->resizeTextMaxSize = c.maxSize;
    int chosen = t->cachedFontSize();
    Font& f = *t->resolvedFont();
    TextSettings s = t->settings();
    s.bestFit = false;
    Rect box{-c.box.x / 2, -c.box.y / 2, c.box.x, c.box.y};
    auto fitsAt = [&](int size) {
      s.fontSize = size;
      TextLayout l = LayoutText(f, c.text, s, box);
      return l.width <= box.width + 1e-3f && l.height <= box.height + 1e-3f;
    };
    ASSERT_GE(chosen, c.minSize);
    ASSERT_LE(chosen, c.maxSize);
    if (fitsAt(c.minSize)) {
      EXPECT_TRUE(fitsAt(chosen));
      if (chosen < c.maxSize) {
        EXPECT_FALSE(fitsAt(chosen + 1));
      }
    } else {
      EXPECT_EQ(chosen, c.minSize);
    }
    t->gameObject()->SetActive(false);
  }
}

TEST_F(TextTest, WrapsAtWordsBreaksAtNewlinesAndOverflows) {
  Text* t = MakeText("one two three four five six", {200, 500});
  const TextLayout& wrapped = t->layout();
  EXPECT_GT(wrapped.lineCount, 1);
  EXPECT_LE(wrapped.width, 200.0f);
  // Lines hold whole words.
  std::vector<std::string> lines(static_cast<size_t>(wrapped.lineCount));
  for (const auto& g : wrapped.glyphs) lines[static_cast<size_t>(g.line)] += char(g.codepoint);
  const char* words[] = {"one", "two", "three", "four", "five", "six"};
  size_t w = 0;
  for (const auto& line : lines) {
    std::string joined;
    while (w < 6 && joined.size() < line.size()) joined += words[w++];
    EXPECT_EQ(joined, line);
  }
  EXPECT_EQ(w, 6u);

  t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  EXPECT_EQ(t->layout().lineCount, 1);
  EXPECT_GT(t->layout().width, 200.0f);

  t->text = "first\nsecond";
  EXPECT_EQ(t->layout().lineCount, 2);
  EXPECT_LT(t->layout().glyphs.back().baseline, t->layout().glyphs.front().baseline);

  // Truncate keeps the lines that fit the height; Overflow keeps them all.
  t->text = "a\nb\nc\nd\ne\nf";
  t->rectTransform()->sizeDelta = {200, 100};
  int kept = t->layout().lineCount;
  EXPECT_GE(kept, 1);
  EXPECT_LT(kept, 6);
  t->verticalOverflow = Text::VerticalWrapMode::Overflow;
  EXPECT_EQ(t->layout().lineCount, 6);
}

// Right-to-left text arrives in visual order: its reading starts at the right end of the string,
// so a wrapped paragraph takes its first line from the right end, the next from what is left.
TEST_F(TextTest, RightToLeftTextWrapsFromTheRightEndOfTheString) {
  // Six words of isolated letters; word k has k+2 letters of its own. Stored in visual order,
  // the first word read (w0) is the rightmost.
  const char32_t letters[] = {0xFE8F, 0xFE95, 0xFEB1, 0xFEE1, 0xFEE5, 0xFEF1};
  std::vector<std::u32string> words;
  for (int k = 0; k < 6; ++k)
    words.push_back(std::u32string(static_cast<size_t>(k + 2), letters[k]));
  std::u32string visual;
  for (int k = 5; k >= 0; --k) visual += words[static_cast<size_t>(k)] + (k ? U" " : U"");
  std::string utf8;
  for (char32_t c : visual) {
    // UTF-8 of a code point in U+0800..U+FFFF.
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  Text* t = MakeText(utf8, {260, 800}, "AssetFont/SARBAZ", 40);
  t->alignment = TextAnchor::UpperRight;
  const TextLayout& lay = t->layout();
  ASSERT_GT(lay.lineCount, 2);
  // Each line, as drawn left to right.
  std::vector<std::u32string> lines(static_cast<size_t>(lay.lineCount));
  for (const auto& g : lay.glyphs) lines[static_cast<size_t>(g.line)] += g.codepoint;
  // Reading the lines top to bottom, each one right to left, gives the words in order, whole.
  std::vector<std::u32string> read;
  for (const auto& line : lines) {
    std::vector<std::u32string> inLine;
    std::u32string w;
    for (char32_t c : line) {
      if (!w.empty() && c != w.back()) {
        inLine.push_back(w);
        w.clear();
      }
      w += c;
    }
    if (!w.empty()) inLine.push_back(w);
    read.insert(read.end(), inLine.rbegin(), inLine.rend());
  }
  EXPECT_EQ(read, words);
  // Right-aligned lines end at the box's right edge; no line is wider than the box.
  EXPECT_LE(lay.width, 260.0f);
  Rect box = t->rectTransform()->screenRect();
  Rect ink = Ink();
  EXPECT_NEAR(ink.xMax(), box.xMax(), 8);

  // Lines that do not fit the height go from the end of the reading: the first line stays.
  t->rectTransform()->sizeDelta = {260, 60};
  const TextLayout& cut = t->layout();
  ASSERT_EQ(cut.lineCount, 1);
  EXPECT_EQ(cut.glyphs.back().codepoint, letters[0]);

  // A paragraph break keeps the paragraphs top to bottom, each wrapped by itself.
  t->rectTransform()->sizeDelta = {2000, 800};
  std::string second = "\n";
  for (int i = 0; i < 3; ++i) second += "\xEF\xBA\x8D";  // alef
  t->text = utf8 + second;
  const TextLayout& two = t->layout();
  ASSERT_EQ(two.lineCount, 2);
  EXPECT_EQ(two.glyphs.back().codepoint, 0xFE8Du);
  EXPECT_EQ(two.glyphs.back().line, 1);
}

TEST_F(TextTest, NoBreakSpacesAndNonJoinersHoldAWordTogether) {
  // "aaaa<nbsp>bbbb cccc": the no-break space keeps the first two parts on one line.
  Text* t = MakeText(
      "aaaa\xC2\xA0"
      "bbbb cccc",
      {300, 500});
  const TextLayout& lay = t->layout();
  ASSERT_EQ(lay.lineCount, 2);
  int firstLine = 0;
  for (const auto& g : lay.glyphs) firstLine += g.line == 0;
  EXPECT_EQ(firstLine, 8);
}

TEST_F(TextTest, AlignmentPlacesTheInkInTheRect) {
  Text* t = MakeText("Align", {600, 300});
  Rect box = t->rectTransform()->screenRect();
  for (int a = 0; a < 9; ++a) {
    SCOPED_TRACE(a);
    t->alignment = static_cast<TextAnchor>(a);
    Rect ink = Ink();
    int col = a % 3, row = a / 3;
    if (col == 0) {
      EXPECT_NEAR(ink.xMin(), box.xMin(), 8);
    }
    if (col == 1) {
      EXPECT_NEAR(ink.center().x, box.center().x, 8);
    }
    if (col == 2) {
      EXPECT_NEAR(ink.xMax(), box.xMax(), 8);
    }
    // Lines include ascent and descent, so the ink sits a little inside.
    if (row == 0) {
      EXPECT_NEAR(ink.yMax(), box.yMax(), 20);
    }
    if (row == 1) {
      EXPECT_NEAR(ink.center().y, box.center().y, 20);
    }
    if (row == 2) {
      EXPECT_NEAR(ink.yMin(), box.yMin(), 20);
    }
    EXPECT_GT(ink.xMin(), box.xMin() - 8);
    EXPECT_LT(ink.xMax(), box.xMax() + 8);
  }
}

TEST_F(TextTest, RichTextColoursAndMalformedTags) {
  Text* t = MakeText("<color=#FF0000>Red</color>Blue<color=#00FF0080>G</color>", {800, 100});
  t->color = {0, 0, 1, 1};
  auto quads = Draw().quads;
  ASSERT_EQ(quads.size(), 8u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(quads[static_cast<size_t>(i)].colors[0], Color(1, 0, 0, 1));
  for (int i = 3; i < 7; ++i) EXPECT_EQ(quads[static_cast<size_t>(i)].colors[0], Color(0, 0, 1, 1));
  EXPECT_NEAR(quads[7].colors[0].a, 128 / 255.0f, 1e-3f);
  EXPECT_EQ(quads[7].colors[0].g, 1.0f);

  // Unknown tags, bad colours and stray closers show as typed.
  t->text = "<color=zzz>x</b>";
  EXPECT_EQ(t->layout().glyphs.size(), std::string("<color=zzz>x</b>").size());
  t->supportRichText = false;
  t->text = "<b>x</b>";
  EXPECT_EQ(t->layout().glyphs.size(), 8u);
  t->supportRichText = true;
  EXPECT_EQ(t->layout().glyphs.size(), 1u);
  EXPECT_EQ(t->layout().glyphs[0].style, Font::Style::Bold);
}

TEST_F(TextTest, TextIsRasterizedAtScreenPixelSize) {
  Text* t = MakeText("H", {400, 200}, nullptr, 60);
  float big = Ink().height;
  SetScreen({960, 540});
  float small = Ink().height;
  EXPECT_NEAR(small / big, 0.5f, 0.06f);
  EXPECT_GT(big, 30);
  (void)t;
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9z"), std::u32string(U"a\u00E9z"));
  EXPECT_EQ(DecodeUtf8("\xEF\xBA\xB7"), std::u32string(U"\uFEB7"));
  EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string(U"\uFFFD"));
  EXPECT_EQ(DecodeUtf8("\xFFok"), std::u32string(U"\uFFFDok"));
  EXPECT_EQ(DecodeUtf8("\xE2\x82x"), std::u32string(U"\uFFFD\uFFFDx"));
}

}  // namespace
}  // namespace ui_test
