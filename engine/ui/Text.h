#pragma once
// The text graphic: a string in a font and size, wrapped and aligned in its rectangle, with
// best-fit sizing and rich-text tags (<color=#RRGGBB>, <color=#RRGGBBAA>, <color=red>, <b>, <i>,
// <size=N>; a malformed tag shows as typed). Farsi strings arrive shaped and in visual order and
// are drawn as stored, left to right; a paragraph holding Arabic-script letters reads from its
// right end, so it wraps from there: its first line is the string's right end.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextSettings {
  int fontSize = 14;
  Font::Style fontStyle = Font::Style::Normal;
  float lineSpacing = 1;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // break lines at the rectangle's width
  bool truncate = true;  // drop lines below the rectangle (the first line always stays)
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  bool operator==(const TextSettings&) const = default;
};

// One placed character (spaces and line breaks are not listed).
struct LaidGlyph {
  char32_t codepoint = 0;
  Font::Glyph glyph;
  Font::Style style = Font::Style::Normal;
  float x = 0;         // pen position, local units
  float baseline = 0;  // local units
  float size = 0;      // font size of this character
  bool hasColor = false;
  Color color;  // from a colour tag
  int line = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  int fontSize = 0;  // the size used (best fit's choice)
  int lineCount = 0;
  float width = 0;   // widest line
  float height = 0;  // all lines
  bool fits = true;  // the text fits the rectangle at fontSize
};

// Lays out utf8 in rect (local units) with font.
TextLayout LayoutText(Font& font, const std::string& utf8, const TextSettings& s, const Rect& rect);

class Text : public Graphic {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  std::string text;
  Asset<Font> font;  // none: Font::Default()
  int fontSize = 14;
  Font::Style fontStyle = Font::Style::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  void Fields(FieldVisitor& v) override;
  void PopulateMesh(UiMesh& mesh, const Rect& rect, const MeshContext& ctx) override;

  void SetFont(std::shared_ptr<Font> f) { font = Asset<Font>(std::move(f)); }
  Font* resolvedFont() const;
  void LoadResources() override { resolvedFont(); }
  TextSettings settings() const;
  // The layout in the current rectangle (cached while nothing changes).
  const TextLayout& layout();
  // The size best fit chose in the current rectangle (fontSize without best fit).
  int cachedFontSize() { return layout().fontSize; }
  // Unwrapped width at fontSize, and height when wrapped at the current width.
  float preferredWidth();
  float preferredHeight();

 private:
  const TextLayout& LayoutFor(const Rect& rect);
  struct Key {
    std::string text;
    const Font* font = nullptr;
    unsigned generation = 0;
    TextSettings s;
    Rect rect;
    bool operator==(const Key&) const = default;
  };
  Key layoutKey_;
  bool layoutValid_ = false;
  TextLayout layout_;
  // Glyph quads of layout_ at one pixel scale.
  std::vector<UiQuad> quads_;
  float quadsScale_ = -1;
  Color quadsColor_;
  int quadsAtlasHeight_ = 0;
  unsigned quadsGeneration_ = 0;
  bool quadsValid_ = false;
  mutable std::string failedPath_;  // a font path that did not load: not retried
};

}  // namespace engine::ui
