/*
 * Turns a UTF-8 string into positioned glyphs and then into quads that sample a font atlas.
 * LayoutText runs in stages: Parse turns tags into per-character attributes, glyphs and styles are
 * looked up, Measure breaks the lines for one font size, and a last pass places the glyphs by
 * alignment. Best fit repeats only the Measure stage. Text keeps two caches, the layout in
 * LayoutFor and the quads in PopulateMesh, and a new layout invalidates the quads. The preferred
 * sizes call LayoutText directly and leave both caches alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine::ui {
namespace {

struct Attr {
  bool hasColor = false;
  Color color;
  bool bold = false;
  bool italic = false;
  float size = 0;  // 0: the text's size
};

// attr is an index into the list Parse fills, since that list grows while characters already refer
// to it.
struct Ch {
  char32_t cp;
  int attr;
};

// Takes the digits without the leading #. Six digits leave alpha at 255; "ff8000" gives 1, 0.502,
// 0, 1. out is written only on success.
bool ParseHex(const std::u32string& s, Color& out) {
  if (s.size() != 6 && s.size() != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size(); i += 2) {
    unsigned byte = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char32_t c = s[k];
      int d = c >= '0' && c <= '9'   ? int(c - '0')
              : c >= 'a' && c <= 'f' ? int(c - 'a' + 10)
              : c >= 'A' && c <= 'F' ? int(c - 'A' + 10)
                                     : -1;
      if (d < 0) return false;
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    v[i / 2] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

bool ParseColor(std::u32string v, Color& out) {
  // Quotes are removed only as a matching pair; the length test keeps a lone quote from counting
  // as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') return ParseHex(v.substr(1), out);
  struct Named {
    const char* name;
    Color c;
  };
  static const Named names[] = {
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"brown", {0.65f, 0.16f, 0.16f, 1}},
      {"lime", {0, 1, 0, 1}},
      {"navy", {0, 0, 0.5f, 1}},
      {"teal", {0, 0.5f, 0.5f, 1}},
      {"olive", {0.5f, 0.5f, 0, 1}},
      {"maroon", {0.5f, 0, 0, 1}},
      {"silver", {0.75f, 0.75f, 0.75f, 1}},
  };
  // Names must match exactly, in lower case.
  for (const auto& n : names) {
    std::u32string name(n.name, n.name + std::char_traits<char>::length(n.name));
    if (v == name) {
      out = n.c;
      return true;
    }
  }
  return false;
}

// Splits text into characters with attributes; a tag that does not parse stays as text.
void Parse(const std::u32string& text, bool rich, std::vector<Ch>& out, std::vector<Attr>& attrs) {
  // Entry 0 holds the plain attributes, used while no tag is open.
  attrs.assign(1, Attr{});
  std::vector<std::pair<char, int>> stack;  // tag kind, attr index
  auto top = [&] { return stack.empty() ? 0 : stack.back().second; };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (rich && c == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::u32string::npos) {
        std::u32string tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        auto starts = [&](const char* p) {
          std::u32string s(p, p + std::char_traits<char>::length(p));
          return tag.rfind(s, 0) == 0;
        };
        // A tag starts from the attributes around it, so nesting adds up: an i tag inside a b tag
        // gives bold italic.
        Attr a = attrs[static_cast<size_t>(top())];
        char kind = 0;
        if (starts("color=")) {
          handled = ParseColor(tag.substr(6), a.color);
          a.hasColor = true;
          kind = 'c';
        } else if (tag == U"b") {
          a.bold = handled = true;
          kind = 'b';
        } else if (tag == U"i") {
          a.italic = handled = true;
          kind = 'i';
        } else if (starts("size=")) {
          // Characters beyond ASCII are dropped before strtod. The rest must be one number above 0
          // and below 1000; 0 is excluded because it marks "no size of its own".
          std::string num;
          for (char32_t d : tag.substr(5))
            if (d < 128) num.push_back(static_cast<char>(d));
          char* end = nullptr;
          double v = std::strtod(num.c_str(), &end);
          handled = !num.empty() && end && *end == 0 && v > 0 && v < 1000;
          a.size = static_cast<float>(v);
          kind = 's';
        } else if (tag == U"/color" || tag == U"/b" || tag == U"/i" || tag == U"/size") {
          char want = tag == U"/color" ? 'c' : tag == U"/b" ? 'b' : tag == U"/i" ? 'i' : 's';
          // A closing tag counts only if it matches the innermost open one. After b then i are
          // opened, /b stays as visible text until /i has come.
          if (!stack.empty() && stack.back().first == want) {
            stack.pop_back();
            i = close;
            continue;
          }
        }
        if (handled) {
          attrs.push_back(a);
          stack.push_back({kind, static_cast<int>(attrs.size() - 1)});
          // The loop's increment then steps past the closing bracket.
          i = close;
          continue;
        }
      }
    }
    // Dropping carriage returns makes a CR LF pair a single line break.
    if (c == '\r') continue;
    out.push_back({c, top()});
  }
}

// Tags add to the base style and cannot take away from it: an i tag in bold text gives
// BoldAndItalic.
Font::Style StyleOf(Font::Style base, const Attr& a) {
  bool bold = a.bold || base == Font::Style::Bold || base == Font::Style::BoldAndItalic;
  bool italic = a.italic || base == Font::Style::Italic || base == Font::Style::BoldAndItalic;
  return bold && italic ? Font::Style::BoldAndItalic
         : bold         ? Font::Style::Bold
         : italic       ? Font::Style::Italic
                        : Font::Style::Normal;
}

// chars, glyphs and styles run in parallel, one entry per character. None of them depends on the
// base font size, so best fit can measure the same data again and again.
struct Prepared {
  std::vector<Ch> chars;
  std::vector<Attr> attrs;
  std::vector<Font::Glyph> glyphs;
  std::vector<Font::Style> styles;
};

struct Line {
  size_t begin, end;  // chars, end exclusive (a line break is not part of it)
  float width;
  float size;
};

// Characters that are never drawn and do not count towards a line's width at its end. This set is
// wider than that of IsBreak.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x200C; }
// Where a line may break: not at a no-break space, nor at the zero-width non-joiner inside a
// Farsi word.
bool IsBreak(char32_t c) { return c == ' ' || c == '\t'; }

bool IsArabicScript(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
         (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

float SizeOf(const Prepared& p, size_t i, float base) {
  float s = p.attrs[static_cast<size_t>(p.chars[i].attr)].size;
  return s > 0 ? s : base;
}

// A paragraph holding Arabic-script letters is right-to-left text in visual order.
bool IsRightToLeft(const Prepared& p, size_t b, size_t e) {
  for (size_t i = b; i < e; ++i)
    if (IsArabicScript(p.chars[i].cp)) return true;
  return false;
}

// adv has one advance per character, with the same indices as Prepared::chars, so placement reuses
// the advances that decided the wrapping.
struct Measured {
  std::vector<Line> lines;
  std::vector<float> adv;
  float width = 0;
  float height = 0;
};

Measured Measure(Font& font, const Prepared& p, float size, float boxWidth, bool wrap,
                 float spacing) {
  Measured m;
  size_t n = p.chars.size();
  m.adv.resize(n);
  for (size_t i = 0; i < n; ++i) {
    char32_t c = p.chars[i].cp;
    float s = SizeOf(p, i, size);
    // Line breaks, tabs and the non-joiner have no glyph looked up, so their advances are set
    // here; a tab is four spaces wide.
    if (c == '\n')
      m.adv[i] = 0;
    else if (c == '\t')
      m.adv[i] = font.Advance(font.Lookup(' ', p.styles[i]), s) * 4;
    else if (c == 0x200C)
      m.adv[i] = 0;
    else
      m.adv[i] = font.Advance(p.glyphs[i], s);
  }
  // The width leaves out spaces at the right end, though they stay in the range. The line takes
  // its largest character size, and an empty line takes the base size so that blank lines keep
  // their height.
  auto close = [&](size_t b, size_t e) {
    float w = 0, mx = 0;
    size_t last = e;
    while (last > b && IsSpace(p.chars[last - 1].cp)) --last;
    for (size_t k = b; k < last; ++k) w += m.adv[k];
    for (size_t k = b; k < e; ++k) mx = std::max(mx, SizeOf(p, k, size));
    m.lines.push_back({b, e, w, mx > 0 ? mx : size});
  };
  auto overflows = [&](float width, size_t i) { return width + m.adv[i] > boxWidth + 1e-3f; };
  // Left to right: a line takes characters from the left until the next word no longer fits.
  auto wrapLeftToRight = [&](size_t b, size_t e) {
    size_t start = b, lastBreak = b;
    float width = 0;
    for (size_t i = b; i < e; ++i) {
      char32_t c = p.chars[i].cp;
      // Spaces may hang past the edge without starting a new line. The test i > start leaves at
      // least one character on each line, even in a box narrower than a glyph.
      if (wrap && !IsSpace(c) && i > start && overflows(width, i)) {
        // Breaks after the last space of the line, or inside the word if it has none. With "aa
        // bbb", advances of 10 and a box of 50, the third b would reach 60, so the line closes at
        // index 3 and the next starts with "bbb".
        size_t at = lastBreak > start ? lastBreak : i;
        close(start, at);
        start = at;
        lastBreak = start;
        width = 0;
        // The characters between the break and i now belong to the new line, so their advances are
        // summed again.
        for (size_t k = start; k < i; ++k) width += m.adv[k];
      }
      width += m.adv[i];
      if (IsBreak(c)) lastBreak = i + 1;
    }
    close(start, e);
  };
  // Right-to-left text stored in visual order reads from the right end of the string: the first
  // line takes characters from the right, and the spaces where a line breaks belong to neither.
  auto wrapRightToLeft = [&](size_t b, size_t e) {
    size_t end = e;
    size_t lastBreak = e;  // the leftmost break opportunity seen in the current line
    float width = 0;
    // close ignores spaces on the right only; here the left end, where the line ends in reading
    // order, is trimmed too.
    auto closeTrimmed = [&](size_t from, size_t to) {
      while (from < to && IsSpace(p.chars[from].cp)) ++from;
      close(from, to);
    };
    // Compares before decrementing, so i runs from e - 1 down to b and the unsigned index cannot
    // wrap when b is 0.
    for (size_t i = e; i-- > b;) {
      char32_t c = p.chars[i].cp;
      if (wrap && !IsSpace(c) && i + 1 < end && overflows(width, i)) {
        // lastBreak equal to end means this line has no space yet. With "ccc bb aa", advances of
        // 10 and a box of 50, the first line is "bb aa" and the second "ccc"; the space at index 3
        // goes to neither.
        if (lastBreak < end) {
          closeTrimmed(lastBreak + 1, end);
          end = lastBreak;
        } else {
          close(i + 1, end);  // one word wider than the box
          end = i + 1;
        }
        lastBreak = end;
        width = 0;
        for (size_t k = i + 1; k < end; ++k) width += m.adv[k];
      }
      width += m.adv[i];
      if (IsBreak(c)) lastBreak = i;
    }
    closeTrimmed(b, end);
  };
  size_t start = 0;
  for (size_t i = 0; i <= n; ++i) {
    // The step at i == n closes the last paragraph. Empty text therefore gives one empty line, and
    // a trailing line break gives an empty line after it.
    if (i < n && p.chars[i].cp != '\n') continue;
    if (IsRightToLeft(p, start, i))
      wrapRightToLeft(start, i);
    else
      wrapLeftToRight(start, i);
    start = i + 1;
  }
  for (size_t l = 0; l < m.lines.size(); ++l) {
    m.width = std::max(m.width, m.lines[l].width);
    float h = font.LineHeight(m.lines[l].size);
    // Spacing applies between lines, not after the last: three lines of 20 with spacing 1.5
    // measure 30 + 30 + 20 = 80.
    m.height += l + 1 < m.lines.size() ? h * spacing : h;
  }
  return m;
}

}  // namespace

TextLayout LayoutText(Font& font, const std::string& utf8, const TextSettings& s,
                      const Rect& rect) {
  Prepared p;
  Parse(DecodeUtf8(utf8), s.richText, p.chars, p.attrs);
  p.glyphs.resize(p.chars.size());
  p.styles.resize(p.chars.size());
  for (size_t i = 0; i < p.chars.size(); ++i) {
    p.styles[i] = StyleOf(s.fontStyle, p.attrs[static_cast<size_t>(p.chars[i].attr)]);
    char32_t c = p.chars[i].cp;
    if (c != '\n' && c != '\t' && c != 0x200C) p.glyphs[i] = font.Lookup(c, p.styles[i]);
  }
  float spacing = s.lineSpacing;
  // The small tolerance keeps float rounding from rejecting text that fits exactly.
  auto fits = [&](const Measured& m) {
    return m.width <= rect.width + 1e-3f && m.height <= rect.height + 1e-3f;
  };

  TextLayout out;
  int size = std::max(1, s.fontSize);
  Measured m;
  if (s.bestFit) {
    int lo = std::max(1, std::min(s.minSize, s.maxSize));
    int hi = std::max(1, std::max(s.minSize, s.maxSize));
    // The largest size that fits; the smallest if none does.
    int best = lo;
    int a = lo, b = hi;
    // Binary search, which relies on larger sizes fitting no better than smaller ones. From 10 to
    // 40 it tries 25 first; if that fits, 33 is next.
    while (a <= b) {
      int mid = (a + b) / 2;
      if (fits(Measure(font, p, static_cast<float>(mid), rect.width, s.wrap, spacing))) {
        best = mid;
        a = mid + 1;
      } else {
        b = mid - 1;
      }
    }
    size = best;
  }
  // Measured again because the last size tried in the search need not be the best one.
  m = Measure(font, p, static_cast<float>(size), rect.width, s.wrap, spacing);
  out.fontSize = size;
  out.fits = fits(m);

  // Lines that fit the height (the first always stays).
  size_t keep = m.lines.size();
  float used = 0;
  if (s.truncate) {
    keep = 0;
    float h = 0;
    for (size_t l = 0; l < m.lines.size(); ++l) {
      float lh = font.LineHeight(m.lines[l].size);
      // A line needs only its bare height to fit. With lines of 20, spacing 1.5 and a rect 50
      // high, the second ends at exactly 50 and stays, while the third would reach 80 and is
      // dropped whole.
      if (l > 0 && h + lh > rect.height + 1e-3f) break;
      h += lh * spacing;
      keep = l + 1;
    }
  }
  for (size_t l = 0; l < keep; ++l) {
    float lh = font.LineHeight(m.lines[l].size);
    used += l + 1 < keep ? lh * spacing : lh;
  }
  // The line count covers the kept lines only, while height and width describe the whole text,
  // including lines that were cut.
  out.lineCount = static_cast<int>(keep);
  out.height = m.height;
  out.width = m.width;

  // Relies on the alignment values running left, centre, right within upper, then middle, then
  // lower rows: 5 gives column 2 and row 1, the right of the middle row.
  int col = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  float top = row == 0   ? rect.yMax()
              : row == 1 ? rect.center().y + used * 0.5f
                         : rect.yMin() + used;
  float baseline = top;
  for (size_t l = 0; l < keep; ++l) {
    const Line& ln = m.lines[l];
    // The first baseline lies one ascent below the top. Later ones step down by the height of the
    // line being placed, so a line with large text pushes itself down.
    if (l == 0)
      baseline = top - font.Ascent(ln.size);
    else
      baseline -= font.LineHeight(ln.size) * spacing;
    float x = col == 0   ? rect.xMin()
              : col == 1 ? rect.center().x - ln.width * 0.5f
                         : rect.xMax() - ln.width;
    for (size_t i = ln.begin; i < ln.end; ++i) {
      char32_t c = p.chars[i].cp;
      if (!IsSpace(c) && c != '\n') {
        LaidGlyph g;
        g.codepoint = c;
        g.glyph = p.glyphs[i];
        g.style = p.styles[i];
        g.x = x;
        g.baseline = baseline;
        g.size = SizeOf(p, i, static_cast<float>(size));
        const Attr& a = p.attrs[static_cast<size_t>(p.chars[i].attr)];
        g.hasColor = a.hasColor;
        g.color = a.color;
        g.line = static_cast<int>(l);
        out.glyphs.push_back(g);
      }
      // Skipped spaces still move x on by their advance.
      x += m.adv[i];
    }
  }
  return out;
}

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("font", font);
  v("fontSize", fontSize);
  v("fontStyle", fontStyle);
  v("lineSpacing", lineSpacing);
  v("supportRichText", supportRichText);
  v("alignment", alignment);
  v("horizontalOverflow", horizontalOverflow);
  v("verticalOverflow", verticalOverflow);
  v("resizeTextForBestFit", resizeTextForBestFit);
  v("resizeTextMinSize", resizeTextMinSize);
  v("resizeTextMaxSize", resizeTextMaxSize);
}

// Remembers the path of a font that could not be had, so it is not requested again at each call;
// setting another path leads to a new attempt. The default font stands in meanwhile.
Font* Text::resolvedFont() const {
  if (!font.path().empty() && font.path() == failedPath_) return Font::Default().get();
  if (Font* f = font.get()) return f;
  if (!font.path().empty()) failedPath_ = font.path();
  return Font::Default().get();
}

// Everything from the component that shapes the layout, apart from the text and the font, goes in
// here. LayoutFor compares this as part of its key, so a setting left out would not refresh the
// layout.
TextSettings Text::settings() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.fontStyle = fontStyle;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  return s;
}

const TextLayout& Text::LayoutFor(const Rect& rect) {
  Font* f = resolvedFont();
  TextSettings s = settings();
  // Held in the key so that the same font with a new generation is laid out again.
  unsigned gen = f ? f->generation() : 0;
  // Compared in place: copying the text every frame would cost an allocation.
  if (layoutValid_ && layoutKey_.font == f && layoutKey_.generation == gen && layoutKey_.s == s &&
      layoutKey_.rect == rect && layoutKey_.text == text)
    return layout_;
  // The returned reference is to the cached layout, whose contents change at the next call with
  // other inputs.
  layoutKey_ = Key{text, f, gen, s, rect};
  layout_ = f ? LayoutText(*f, text, s, rect) : TextLayout{};
  layoutValid_ = true;
  quadsValid_ = false;
  return layout_;
}

const TextLayout& Text::layout() { return LayoutFor(rectTransform()->rect()); }

// Wrapping is off, so lines end only at line breaks and the widest one counts. Best fit is off
// too, so the result is for fontSize itself.
float Text::preferredWidth() {
  Font* f = resolvedFont();
  if (!f) return 0;
  TextSettings s = settings();
  s.wrap = false;
  s.truncate = false;
  s.bestFit = false;
  return LayoutText(*f, text, s, {0, 0, 1e6f, 1e6f}).width;
}

float Text::preferredHeight() {
  Font* f = resolvedFont();
  if (!f) return 0;
  TextSettings s = settings();
  s.truncate = false;
  s.bestFit = false;
  // Wraps at the width already laid out. While that is zero, a huge width is used and only line
  // breaks split the text.
  Rect r = rectTransform()->laidOutRect();
  return LayoutText(*f, text, s, {0, 0, r.width > 0 ? r.width : 1e6f, 1e6f}).height;
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect, const MeshContext& ctx) {
  Font* f = resolvedFont();
  if (!f || text.empty()) return;
  // Must come before the test of quadsValid_, which a rebuilt layout clears.
  const TextLayout& lay = LayoutFor(rect);
  const engine::Image& atlas = f->atlas();
  // The atlas height is compared because uvs are fractions of it: if the atlas has grown since,
  // the stored quads would sample the wrong place.
  if (!quadsValid_ || quadsScale_ != ctx.pixelsPerUnit || !(quadsColor_ == color) ||
      quadsAtlasHeight_ != atlas.height || quadsGeneration_ != f->generation()) {
    quads_.clear();
    std::vector<Font::Raster> rasters;
    std::vector<float> scales;
    rasters.reserve(lay.glyphs.size());
    // Rasterize first: the atlas may grow, and uvs depend on its final size.
    for (const LaidGlyph& g : lay.glyphs) {
      // Glyphs are rasterized at whole pixel sizes and scaled back to layout units. Size 14 at 1.5
      // pixels per unit gives 21 pixels and a scale of 0.667. Above 256 pixels the picture is
      // stretched instead.
      int px = std::clamp(static_cast<int>(std::lround(g.size * ctx.pixelsPerUnit)), 1, 256);
      rasters.push_back(f->Rasterize(g.glyph, px));
      scales.push_back(g.size / static_cast<float>(px));
    }
    float W = static_cast<float>(atlas.width), H = static_cast<float>(atlas.height);
    for (size_t i = 0; i < lay.glyphs.size(); ++i) {
      const LaidGlyph& g = lay.glyphs[i];
      const Font::Raster& r = rasters[i];
      if (r.w <= 0 || r.h <= 0) continue;
      float k = scales[i];
      // The raster offsets are pixels from the pen position and up from the baseline. With k =
      // 0.5, top 20, height 24 and baseline 100, the quad runs from y 98 to 110.
      float x0 = g.x + r.left * k, y1 = g.baseline + r.top * k;
      Rect q{x0, y1 - r.h * k, r.w * k, r.h * k};
      // A tag's colour replaces the text's, but the alphas multiply, so fading the text also fades
      // its coloured parts.
      Color c = g.hasColor ? Color(g.color.r, g.color.g, g.color.b, g.color.a * color.a) : color;
      UiMesh one;
      one.AddRect(q, c, &atlas, {r.x / W, r.y / H}, {(r.x + r.w) / W, (r.y + r.h) / H});
      one.quads[0].alphaMask = true;
      quads_.push_back(one.quads[0]);
    }
    // The atlas height and generation are recorded after rasterizing, so growth caused by this
    // very pass does not force another rebuild next time.
    quadsValid_ = true;
    quadsScale_ = ctx.pixelsPerUnit;
    quadsColor_ = color;
    quadsAtlasHeight_ = atlas.height;
    quadsGeneration_ = f->generation();
  }
  // The quads are copied, not moved, so the cache can serve the next call.
  mesh.quads.insert(mesh.quads.end(), quads_.begin(), quads_.end());
}

}  // namespace engine::ui
