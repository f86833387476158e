/*
 * Finds font files through fontconfig, measures and draws their glyphs with FreeType, and packs
 * the pictures into one growing atlas per font. Lookup picks a face and glyph index for a
 * character by trying the family chain, then system fallbacks; Advance and Rasterize take that
 * glyph. Faces are opened when first needed and found again by their index in faces_, so the order
 * of that list must not change. Rasterize may clear a full atlas, after which earlier places are
 * void and generation_ has moved on. Fonts named in fonts.json arrive through the loader that
 * InstallFontLoader registers.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine::ui {

// One open font file, owned through faces_. The metrics are in font units and get divided by upem
// when used.
struct Font::Face {
  FT_Face face = nullptr;
  std::string family;
  std::string file;
  int index = 0;
  bool synthBold = false;
  // Set when the file found lacks the style asked for; Rasterize then thickens or slants the
  // outline itself.
  bool synthItalic = false;
  float upem = 1000;
  // Stored as a positive distance below the baseline, with FreeType's sign turned round.
  float ascender = 800, descender = 200, height = 1200;
  // The pixel size last set on the face, 0 before the first; it spares setting the same size again
  // for each glyph.
  int currentPx = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMaxHeight = 4096;

// Started once, on first use. After a failure the handle stays null and Open returns null for
// every file.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log::Error("FreeType failed to start; texts will be empty");
    return l;
  }();
  return lib;
}

bool IsBold(Font::Style s) { return s == Font::Style::Bold || s == Font::Style::BoldAndItalic; }
bool IsItalic(Font::Style s) { return s == Font::Style::Italic || s == Font::Style::BoldAndItalic; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Match {
  std::string file;
  int index = 0;
  std::vector<std::string> families;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// Copies the strings, because fontconfig's pointers lead into the pattern and die with it. Values
// the pattern lacks keep the defaults of Match.
Match Read(FcPattern* m) {
  Match out;
  FcChar8* s = nullptr;
  if (FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch) out.file = reinterpret_cast<char*>(s);
  FcPatternGetInteger(m, FC_INDEX, 0, &out.index);
  for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &s) == FcResultMatch; ++i)
    out.families.push_back(reinterpret_cast<char*>(s));
  FcPatternGetInteger(m, FC_WEIGHT, 0, &out.weight);
  FcPatternGetInteger(m, FC_SLANT, 0, &out.slant);
  return out;
}

void InitFontconfig() {
  static bool ok = [] {
    bool started = FcInit() == FcTrue;
    // Without FcFini the library's configuration counts as a leak at exit.
    if (started) std::atexit(FcFini);
    return started;
  }();
  if (!ok) {
    static bool logged = false;
    if (!logged) Log::Error("fontconfig failed to start");
    logged = true;
  }
}

// fontconfig's best file for a family and style; exact: the family must really be installed.
std::optional<Match> Find(const std::string& family, Font::Style style, bool exact) {
  // Misses are cached too, so a family that is not installed is searched for once per style.
  static std::map<std::tuple<std::string, int, bool>, std::optional<Match>> cache;
  auto key = std::make_tuple(family, static_cast<int>(style), exact);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  InitFontconfig();
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, IsBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, IsItalic(style) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  std::optional<Match> out;
  if (m) {
    Match found = Read(m);
    FcPatternDestroy(m);
    // fontconfig answers with its nearest font even for an unknown family. An exact search
    // therefore accepts the answer only if one of its family names equals the request, ignoring
    // case. The style is not checked here; Open makes up for a missing one.
    bool same = !exact;
    for (auto& f : found.families) same = same || Lower(f) == Lower(family);
    if (same && !found.file.empty()) out = found;
  }
  cache[key] = out;
  return out;
}

// A system font that has the character, if any.
std::optional<Match> FindCovering(char32_t cp) {
  InitFontconfig();
  FcPattern* pat = FcPatternCreate();
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, static_cast<FcChar32>(cp));
  FcPatternAddCharSet(pat, FC_CHARSET, cs);
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
  std::optional<Match> out;
  if (set) {
    // The character set in the pattern only influences the ranking, so each candidate is checked
    // for the character and the first that has it wins.
    for (int i = 0; i < set->nfont && !out; ++i) {
      FcCharSet* have = nullptr;
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &have) == FcResultMatch &&
          FcCharSetHasChar(have, static_cast<FcChar32>(cp)))
        out = Read(set->fonts[i]);
    }
    FcFontSetDestroy(set);
  }
  FcCharSetDestroy(cs);
  FcPatternDestroy(pat);
  return out;
}

// Returns null, with the reason logged, when the file cannot be opened or has only bitmaps.
std::unique_ptr<Font::Face> Open(const Match& m, const std::string& family, Font::Style style) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, m.file.c_str(), m.index, &face) != 0 || !face) {
    Log::Error("Font file '" + m.file + "' cannot be opened");
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    Log::Error("Font file '" + m.file + "' has no outlines");
    return nullptr;
  }
  auto f = std::make_unique<Font::Face>();
  f->face = face;
  f->family = family;
  f->file = m.file;
  f->index = m.index;
  // If bold was asked for and the family has just a regular file, the match's weight is below
  // demibold and the thickening is turned on.
  f->synthBold = IsBold(style) && m.weight < FC_WEIGHT_DEMIBOLD;
  f->synthItalic = IsItalic(style) && m.slant == FC_SLANT_ROMAN;
  f->upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  f->ascender = face->ascender;
  f->descender = -static_cast<float>(face->descender);
  // Some fonts state a line height smaller than ascender plus descender; the larger value keeps
  // lines from running into each other.
  f->height = std::max<float>(face->height, f->ascender + f->descender);
  return f;
}

// Counts atlas growths and clears over all fonts. New glyphs that simply fit do not count.
unsigned long long g_atlasChanges = 0;

// b has to fit in 32 bits, or it would run into a.
uint64_t Key2(uint64_t a, uint64_t b) { return (a << 32) | b; }

std::string Hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

// Bytes that do not form a sequence become U+FFFD one at a time, and decoding resumes at the very
// next byte, so damage never swallows the text after it. E2 82 41 gives two replacement characters
// and then A.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The number of continuation bytes that the lead byte announces. It stays 0 for a stray
    // continuation byte or an unknown lead, which makes the sequence invalid.
    size_t len = 0;
    char32_t cp = 0;
    if ((c >> 5) == 6) {
      len = 1;
      cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
      len = 2;
      cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
      len = 3;
      cp = c & 0x07;
    }
    bool ok = len > 0 && i + len < n;
    for (size_t k = 1; ok && k <= len; ++k) {
      if (i + k >= n) {
        ok = false;
        break;
      }
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 shifted by six plus 0x29
      // gives 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len + 1;
  }
  return out;
}

// Opens the base style of each family in turn, so faces_[0] is the first one that is installed.
// Ascent, Descent and LineHeight rely on that.
std::shared_ptr<Font> Font::FromFamilies(const std::vector<std::string>& families, std::string name,
                                         Style baseStyle) {
  std::shared_ptr<Font> f(new Font());
  f->name_ = name.empty() && !families.empty() ? families.front() : std::move(name);
  f->baseStyle_ = baseStyle;
  f->families_ = families;
  bool any = false;
  for (size_t i = 0; i < families.size(); ++i) {
    if (f->FaceFor(families[i], baseStyle) >= 0)
      any = true;
    else
      Log::Warning("Font '" + f->name_ + "': family '" + families[i] + "' is not installed");
  }
  if (!any) {
    // Nothing of the chain exists: whatever fontconfig calls sans-serif.
    Log::Warning("Font '" + f->name_ + "': using sans-serif");
    f->families_.push_back("sans-serif");
    if (auto m = Find("sans-serif", baseStyle, false)) {
      if (auto face = Open(*m, "sans-serif", baseStyle)) {
        f->faces_.push_back(std::move(face));
        // Entered by hand because FaceFor searches exactly and would reject a font not really
        // called sans-serif. The index is 0 as no face has been opened so far. With two missing
        // families before it, the key is 2 * 4 plus the style.
        f->familyFaces_[static_cast<int>(f->families_.size() - 1) * 4 +
                        static_cast<int>(baseStyle)] = 0;
      }
    }
  }
  f->atlas_.width = kAtlasWidth;
  f->atlas_.height = kAtlasStartHeight;
  f->atlas_.pixels.assign(static_cast<size_t>(kAtlasWidth) * kAtlasStartHeight * 4, 0);
  f->atlas_.version = 1;
  return f;
}

Font::~Font() = default;

// Returns an index into faces_, or -1, and remembers either. The family has to be one from
// families_, since its position there forms the key.
int Font::FaceFor(const std::string& family, Style style) {
  auto fi = std::find(families_.begin(), families_.end(), family);
  int familyIndex = static_cast<int>(fi - families_.begin());
  // Four slots per family, so style values must stay below 4.
  int key = familyIndex * 4 + static_cast<int>(style);
  if (auto it = familyFaces_.find(key); it != familyFaces_.end()) return it->second;
  int result = -1;
  if (auto m = Find(family, style, true)) {
    if (auto face = Open(*m, family, style)) {
      faces_.push_back(std::move(face));
      result = static_cast<int>(faces_.size() - 1);
    }
  }
  familyFaces_[key] = result;
  return result;
}

// Used for characters that the family chain lacks. The answer is kept per character, including -1,
// because searching the system's fonts is slow. Fallback faces are opened in the normal style
// whatever style was asked for.
int Font::FallbackFaceFor(char32_t cp) {
  if (auto it = fallbackFor_.find(cp); it != fallbackFor_.end()) return it->second;
  int result = -1;
  // Fallbacks found for earlier characters come first.
  for (int f : fallbackFaces_)
    if (FT_Get_Char_Index(faces_[f]->face, cp) != 0) result = f;
  if (result < 0) {
    if (auto m = FindCovering(cp)) {
      // The same file may already be open; a face without artificial bold or slant is shared
      // instead of opened twice.
      for (size_t i = 0; i < faces_.size() && result < 0; ++i)
        if (faces_[i]->file == m->file && faces_[i]->index == m->index && !faces_[i]->synthBold &&
            !faces_[i]->synthItalic)
          result = static_cast<int>(i);
      if (result < 0) {
        std::string fam = m->families.empty() ? m->file : m->families.front();
        if (auto face = Open(*m, fam, Style::Normal)) {
          faces_.push_back(std::move(face));
          result = static_cast<int>(faces_.size() - 1);
          fallbackFaces_.push_back(result);
          Log::Debug("Font '" + name_ + "': " + Hex(cp) + " drawn with '" + fam + "'");
        }
      }
    }
  }
  fallbackFor_[cp] = result;
  return result;
}

// Tries each family in the asked style, or in the base style if that has no face, then the
// fallbacks. If all fail it gives glyph 0 of the first face, the font's missing-character sign, or
// face -1 when no face is open. The result is cached, so the warning appears once per character
// and style.
Font::Glyph Font::Lookup(char32_t cp, Style style) {
  uint64_t key = Key2(cp, static_cast<uint64_t>(style));
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g{-1, 0};
  for (const auto& fam : families_) {
    int f = FaceFor(fam, style);
    if (f < 0) f = FaceFor(fam, baseStyle_);
    if (f < 0) continue;
    // FreeType returns 0 for a character the face does not have.
    FT_UInt idx = FT_Get_Char_Index(faces_[f]->face, cp);
    if (idx != 0) {
      g = {f, idx};
      break;
    }
  }
  if (g.face < 0) {
    int f = FallbackFaceFor(cp);
    if (f >= 0) {
      g = {f, FT_Get_Char_Index(faces_[f]->face, cp)};
    } else {
      Log::Warning("Font '" + name_ + "': no font has " + Hex(cp));
      g = {faces_.empty() ? -1 : 0, 0};
    }
  }
  glyphs_[key] = g;
  return g;
}

// Returns a reference, so an index out of range needs a lasting empty string to refer to.
const std::string& Font::FamilyOf(int face) const {
  static const std::string none;
  return face >= 0 && face < faceCount() ? faces_[face]->family : none;
}

const std::string& Font::FileOf(int face) const {
  static const std::string none;
  return face >= 0 && face < faceCount() ? faces_[face]->file : none;
}

// The width is cached once per glyph as a fraction of the em and scaled by size, so it grows
// evenly and needs no new load for another size. An advance of 1139 in an em of 2048 is about
// 0.556, or 8.9 at size 16. Half an em stands in when the glyph cannot be loaded.
float Font::Advance(Glyph g, float size) {
  if (g.face < 0 || g.face >= faceCount()) return size * 0.5f;
  uint64_t key = Key2(static_cast<uint64_t>(g.face), g.index);
  auto it = advances_.find(key);
  if (it == advances_.end()) {
    Face& f = *faces_[g.face];
    float adv = f.upem * 0.5f;
    if (FT_Load_Glyph(f.face, g.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
      adv = static_cast<float>(f.face->glyph->advance.x);
    it = advances_.emplace(key, adv / f.upem).first;
  }
  return it->second * size;
}

// Like Descent and LineHeight, taken from the first face even when other faces draw some
// characters, so lines keep an even height. Without a face it falls back on fixed shares of the
// size.
float Font::Ascent(float size) const {
  if (faces_.empty()) return size * 0.8f;
  return faces_[0]->ascender / faces_[0]->upem * size;
}

float Font::Descent(float size) const {
  if (faces_.empty()) return size * 0.2f;
  return faces_[0]->descender / faces_[0]->upem * size;
}

float Font::LineHeight(float size) const {
  if (faces_.empty()) return size * 1.2f;
  return faces_[0]->height / faces_[0]->upem * size;
}

// Places boxes left to right on shelves as high as their tallest box. At shelfX_ 1000 a box 30
// wide would end at 1030, past 1024, so it opens a new shelf above. Returns false if the box is
// too wide or the atlas cannot grow enough.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (w > kAtlasWidth) return false;
  if (shelfX_ + w > kAtlasWidth) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  while (shelfY_ + h > atlas_.height) {
    if (atlas_.height >= kAtlasMaxHeight) return false;
    // Rows start at the bottom, so the old picture stays where it was.
    atlas_.height *= 2;
    // Pixel positions survive the growth, but as fractions of the height they change, so it is
    // counted.
    ++g_atlasChanges;
    atlas_.pixels.resize(static_cast<size_t>(atlas_.width) * atlas_.height * 4, 0);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// Throws away the stored rasters together with the pixels, since they would point at places about
// to be reused. The new version marks the changed picture, the new generation the lost positions.
void Font::ClearAtlas() {
  rasters_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
  std::fill(atlas_.pixels.begin(), atlas_.pixels.end(), 0);
  ++atlas_.version;
  ++generation_;
  ++g_atlasChanges;
}

unsigned long long Font::atlasChanges() { return g_atlasChanges; }

// Draws a glyph at a pixel size once and returns the stored result afterwards. A later call can
// clear the atlas and destroy the raster referred to, so don't hold the reference across calls.
const Font::Raster& Font::Rasterize(Glyph g, int px) {
  static const Raster empty;
  if (g.face < 0 || g.face >= faceCount()) return empty;
  // Besides limiting the picture, this keeps px inside its 16 bits of the key, between the glyph
  // index and the face.
  px = std::clamp(px, 1, 1024);
  uint64_t key = (static_cast<uint64_t>(g.face) << 48) | (static_cast<uint64_t>(px) << 32) |
                 static_cast<uint64_t>(g.index);
  if (auto it = rasters_.find(key); it != rasters_.end()) return it->second;
  Face& f = *faces_[g.face];
  Raster r;
  if (f.currentPx != px) {
    FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px));
    f.currentPx = px;
  }
  if (FT_Load_Glyph(f.face, g.index, FT_LOAD_TARGET_LIGHT) == 0) {
    FT_GlyphSlot slot = f.face->glyph;
    // Both work on the outline, so they have to come before the rendering.
    if (f.synthBold) FT_GlyphSlot_Embolden(slot);
    if (f.synthItalic) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      r.w = static_cast<int>(bm.width);
      r.h = static_cast<int>(bm.rows);
      r.left = static_cast<float>(slot->bitmap_left);
      r.top = static_cast<float>(slot->bitmap_top);
      // A space has no pixels: it keeps its offsets but takes no place in the atlas.
      if (r.w > 0 && r.h > 0) {
        int x = 0, y = 0;
        // Two extra pixels each way leave a clear border, so neighbours don't bleed in when the
        // texture is sampled. A 10 by 12 glyph takes 12 by 14 and starts one pixel in.
        if (!Pack(r.w + 2, r.h + 2, x, y)) {
          // Full: start over; layouts holding old places rebuild on the generation change.
          ClearAtlas();
          // Too big even for an empty atlas: an empty raster is stored so it isn't tried again
          // until the next clear.
          if (!Pack(r.w + 2, r.h + 2, x, y)) return rasters_.emplace(key, Raster{}).first->second;
        }
        r.x = x + 1;
        r.y = y + 1;
        for (int row = 0; row < r.h; ++row) {
          const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
          // FreeType's rows normally run from the top while the atlas starts at the bottom, so the
          // picture is turned over: with 12 rows, row 0 lands at r.y + 11.
          int ay = r.y + (r.h - 1 - row);
          uint8_t* dst = &atlas_.pixels[(static_cast<size_t>(ay) * atlas_.width + r.x) * 4];
          for (int col = 0; col < r.w; ++col) {
            // White with the coverage in alpha, so the text colour can be multiplied in when
            // drawing.
            dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = 255;
            dst[col * 4 + 3] = src[col];
          }
        }
        ++atlas_.version;
      }
    }
  }
  // A glyph that failed to load or render is stored empty as well, so it is not tried on each
  // call.
  return rasters_.emplace(key, r).first->second;
}

namespace {

// Ignores case; an unknown word quietly means Normal.
Font::Style ParseStyle(const std::string& s) {
  std::string l = Lower(s);
  if (l == "bold") return Font::Style::Bold;
  if (l == "italic") return Font::Style::Italic;
  if (l == "bolditalic" || l == "boldanditalic") return Font::Style::BoldAndItalic;
  return Font::Style::Normal;
}

struct FontEntry {
  std::vector<std::string> families;
  Font::Style style = Font::Style::Normal;
};

// Reads assets/fonts.json: {"default": name, "fonts": {name: {"families": [...], "style": s}}}.
bool ReadTable(std::map<std::string, FontEntry>& out, std::string& defaultName) {
  std::string file = Resources::FindFile("fonts", {".json"});
  std::string text;
  if (file.empty() || !Resources::ReadText(file, text)) {
    Log::Error("fonts.json not found under " + Resources::Root());
    return false;
  }
  nlohmann::json doc;
  std::string why;
  if (!ParseJson(text, doc, why) || !doc.is_object()) {
    Log::Error(file + ": not a JSON object");
    return false;
  }
  if (doc.contains("default") && doc["default"].is_string()) defaultName = doc["default"];
  if (!doc.contains("fonts") || !doc["fonts"].is_object()) {
    Log::Error(file + ": \"fonts\" must be an object");
    return false;
  }
  for (auto& [name, e] : doc["fonts"].items()) {
    FontEntry entry;
    if (!e.is_object() || !e.contains("families") || !e["families"].is_array()) {
      Log::Error(file + ": font '" + name + "' needs a \"families\" list");
      continue;
    }
    for (auto& f : e["families"])
      if (f.is_string()) entry.families.push_back(f.get<std::string>());
    if (e.contains("style") && e["style"].is_string()) entry.style = ParseStyle(e["style"]);
    out[name] = entry;
  }
  return true;
}

}  // namespace

// Keeps the font until the resource root changes, then reads the table again. The named default
// goes through Resources::Load, so the font loader has to be installed for it to be found.
std::shared_ptr<Font> Font::Default() {
  static std::string lastRoot;
  static std::shared_ptr<Font> cached;
  if (cached && lastRoot == Resources::Root()) return cached;
  lastRoot = Resources::Root();
  std::map<std::string, FontEntry> table;
  std::string def;
  if (ReadTable(table, def) && !def.empty()) cached = Resources::Load<Font>(def);
  if (!cached) cached = FromFamilies({"DejaVu Sans"}, "default");
  return cached;
}

// Calls after the first do nothing. The path a font is loaded by is its name in fonts.json, not a
// file path, and the table is read anew for each font loaded.
void InstallFontLoader() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterLoader<Font>([](const std::string& path) -> std::shared_ptr<Font> {
    std::map<std::string, FontEntry> table;
    std::string def;
    if (!ReadTable(table, def)) return nullptr;
    auto it = table.find(path);
    if (it == table.end()) {
      Log::Error("Font '" + path + "' is not listed in fonts.json");
      return nullptr;
    }
    return Font::FromFamilies(it->second.families, path, it->second.style);
  });
}

}  // namespace engine::ui
