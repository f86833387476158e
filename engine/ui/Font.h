#pragma once
// Fonts for texts. A font resource ("AssetFont/SARBAZ") names a chain of font families in
// assets/fonts.json; fontconfig finds their files and FreeType draws their glyphs into one atlas
// picture per font. A character missing from every family of the chain is looked up among the
// system's fonts; only when none has it does .notdef (glyph 0) show.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Font {
 public:
  enum class Style { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
  // A glyph of one face of the chain.
  struct Glyph {
    int face = 0;
    unsigned index = 0;  // 0 is .notdef
  };
  // Where a rasterized glyph sits in the atlas, and its bitmap metrics in pixels.
  struct Raster {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels, y up
    float left = 0, top = 0;         // bearing from the pen position on the baseline
  };

  // A font over families in order of preference; the first one fontconfig finds is the primary
  // (line metrics). A chain where no family exists falls back to fontconfig's "sans-serif".
  static std::shared_ptr<Font> FromFamilies(const std::vector<std::string>& families,
                                            std::string name = "", Style baseStyle = Style::Normal);
  // The font of fonts.json's "default" entry (or sans-serif); texts without a font use it.
  static std::shared_ptr<Font> Default();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  Style baseStyle() const { return baseStyle_; }
  // The glyph that draws a character in a style.
  Glyph Lookup(char32_t codepoint, Style style);
  // Family name and file of a face of the chain.
  const std::string& FamilyOf(int face) const;
  const std::string& FileOf(int face) const;
  int faceCount() const { return static_cast<int>(faces_.size()); }

  // Metrics at a size in units (pixels at scale 1), from the primary face.
  float Advance(Glyph g, float size);
  float Ascent(float size) const;
  float Descent(float size) const;  // positive, below the baseline
  float LineHeight(float size) const;

  // The glyph drawn at pixelSize into the atlas (cached).
  const Raster& Rasterize(Glyph g, int pixelSize);
  const engine::Image& atlas() const { return atlas_; }
  // Bumped when the atlas is emptied to make room; cached layouts then rebuild.
  unsigned generation() const { return generation_; }
  // Counts growths and clears of every font's atlas.
  static unsigned long long atlasChanges();

  struct Face;  // FreeType face and its fontconfig facts

 private:
  Font() = default;
  int FaceFor(const std::string& family, Style style);
  int FallbackFaceFor(char32_t codepoint);
  bool Pack(int w, int h, int& x, int& y);
  void ClearAtlas();

  std::string name_;
  Style baseStyle_ = Style::Normal;
  std::vector<std::string> families_;
  std::vector<std::unique_ptr<Face>> faces_;
  // (family index, style) -> face index, -1 if the family is missing.
  std::unordered_map<int, int> familyFaces_;
  std::vector<int> fallbackFaces_;
  std::unordered_map<uint64_t, Glyph> glyphs_;     // (codepoint, style)
  std::unordered_map<uint64_t, float> advances_;   // (face, index) -> font units
  std::unordered_map<uint64_t, Raster> rasters_;   // (face, index, pixel size)
  std::unordered_map<char32_t, int> fallbackFor_;  // codepoint -> face, -1 none
  engine::Image atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  unsigned generation_ = 0;
};

// Registers the Font resource loader over assets/fonts.json (idempotent).
void InstallFontLoader();

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine::ui
