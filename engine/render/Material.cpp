/*
 * Builds materials from code or from JSON documents, stores their named properties and paints the
 * generated textures. Parse goes through the same setters as other callers, so the aliases of the
 * main colour and texture reach the public fields while other names go into one map per kind.
 * Getters follow the same split and return a default for names that were not set.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/Json.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

bool IsMainColor(std::string_view p) { return p == "_Color" || p == "_BaseColor"; }
bool IsMainTexture(std::string_view p) { return p == "_MainTex" || p == "_BaseMap"; }

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers, and writes out only on success.
// Array numbers are taken as they are, without clamping; a missing alpha is 1.
bool ReadColor(const nlohmann::json& j, Color& out) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Checked digit by digit because stoul would accept a sign or leading spaces and would stop
    // quietly at the first bad character. The cast matters as isxdigit is undefined for negative
    // char values.
    for (size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    // Six digits get an opaque alpha appended, so both forms unpack alike: "#80A0FF" becomes
    // 0x80A0FFFF, giving red 128/255, green 160/255, and blue and alpha 1.
    if (s.size() == 7) v = (v << 8) | 0xff;
    out = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
           (v & 255) / 255.0f};
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    c[i] = j[i].get<float>();
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Needs exactly n numbers. Elements are written as they are read, so a bad later element leaves
// out partly changed; Parse drops the whole material in that case.
bool ReadFloats(const nlohmann::json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Small integer hash for the generated textures: the same picture every run.
float Hash(int x, int y) {
  // Unsigned arithmetic wraps by definition, which keeps the result the same on each run. The low
  // 16 bits are scaled to 0 to 1, both ends included.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

void Put(Image& im, int x, int y, float r, float g, float b, float a) {
  uint8_t* p = im.At(x, y);
  // Clamping comes before the conversion so that it cannot leave the byte's range; rounding turns
  // 0.78 into 199.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255)); };
  p[0] = q(r);
  p[1] = q(g);
  p[2] = q(b);
  p[3] = q(a);
}

}  // namespace

Material::Material(Shader s) : shader(s) {
  // A sky starts with a full set of values, because unset properties would read as white or 0.
  // Other shaders start with empty maps.
  if (s == Shader::Sky) {
    colors_["_TopColor"] = {0.22f, 0.42f, 0.78f, 1};
    colors_["_HorizonColor"] = {0.78f, 0.87f, 0.95f, 1};
    colors_["_BottomColor"] = {0.52f, 0.56f, 0.60f, 1};
    colors_["_CloudColor"] = {1, 1, 1, 0.45f};
    floats_["_Exponent"] = 0.6f;
    floats_["_Rotation"] = 0;
  }
}

std::shared_ptr<Material> Material::CreateSky() {
  auto m = std::make_shared<Material>(Shader::Sky);
  m->name = "Sky";
  return m;
}

std::shared_ptr<Material> Material::CreateSky(Color top, Color horizon, Color bottom) {
  // Starts from the standard sky, so clouds, exponent and rotation keep their defaults.
  auto m = CreateSky();
  m->SetColor("_TopColor", top);
  m->SetColor("_HorizonColor", horizon);
  m->SetColor("_BottomColor", bottom);
  return m;
}

// Names match exactly, including case; an unknown one leaves out unchanged.
bool Material::ParseShader(std::string_view n, Shader& out) {
  if (n == "Lit")
    out = Shader::Lit;
  else if (n == "Unlit")
    out = Shader::Unlit;
  else if (n == "Sky")
    out = Shader::Sky;
  else
    return false;
  return true;
}

const char* Material::ShaderName(Shader s) {
  switch (s) {
    case Shader::Lit:
      return "Lit";
    case Shader::Unlit:
      return "Unlit";
    case Shader::Sky:
      return "Sky";
  }
  return "?";
}

std::shared_ptr<Material> Material::Parse(const std::string& where, const std::string& text,
                                          std::string& error) {
  nlohmann::json j;
  std::string why;
  if (!ParseJson(text, j, why) || !j.is_object()) {
    error = where + ": not a JSON object";
    return nullptr;
  }
  // Records the message and yields null, so each error can leave Parse in one statement. Nested
  // values are named by a dotted key, such as "colors._TopColor".
  auto fail = [&](const std::string& key, const std::string& what) {
    error = where + ": '" + key + "': " + what;
    return nullptr;
  };
  // The shader is read before the other keys because the constructor fills in the sky defaults,
  // which the document's own values must then overwrite. Without the key the material is Lit.
  Shader shader = Shader::Lit;
  if (auto it = j.find("shader"); it != j.end())
    if (!it->is_string() || !ParseShader(it->get<std::string>(), shader))
      return fail("shader", "expected \"Lit\", \"Unlit\" or \"Sky\"");
  auto m = std::make_shared<Material>(shader);
  // Stands as the name unless the document has its own "name".
  m->name = where;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const auto& v = it.value();
    if (k == "shader") continue;
    if (k == "name") {
      if (!v.is_string()) return fail(k, "expected a string");
      m->name = v.get<std::string>();
    } else if (k == "color") {
      if (!ReadColor(v, m->color)) return fail(k, "expected a colour");
    } else if (k == "texture") {
      if (!v.is_string()) return fail(k, "expected a texture path");
      auto img = Resources::Load<Image>(v.get<std::string>());
      if (!img) return fail(k, "texture '" + v.get<std::string>() + "' not found");
      m->mainTexture = img;
    } else if (k == "offset") {
      // The two floats are written through the address of x, which relies on y following it
      // directly.
      if (!ReadFloats(v, &m->mainTextureOffset.x, 2)) return fail(k, "expected [x, y]");
    } else if (k == "scale") {
      if (!ReadFloats(v, &m->mainTextureScale.x, 2)) return fail(k, "expected [x, y]");
    } else if (k == "transparent") {
      if (!v.is_boolean()) return fail(k, "expected true/false");
      m->transparent = v.get<bool>();
    } else if (k == "floats" || k == "colors" || k == "vectors") {
      if (!v.is_object()) return fail(k, "expected an object of named values");
      for (auto p = v.begin(); p != v.end(); ++p) {
        if (k == "floats") {
          if (!p->is_number()) return fail(k + "." + p.key(), "expected a number");
          m->SetFloat(p.key(), p->get<float>());
        } else if (k == "colors") {
          Color c;
          if (!ReadColor(*p, c)) return fail(k + "." + p.key(), "expected a colour");
          // Goes through the alias check, so "_Color" here sets the main colour. The library
          // visits keys in sorted order, so it overrides a "color" key in the same document.
          m->SetColor(p.key(), c);
        } else {
          // Missing components stay 0: [1, 2] becomes (1, 2, 0, 0).
          Vec4 x{0, 0, 0, 0};
          if (!p->is_array() || p->size() > 4 || p->empty())
            return fail(k + "." + p.key(), "expected 1 to 4 numbers");
          for (size_t i = 0; i < p->size(); ++i) {
            if (!(*p)[i].is_number()) return fail(k + "." + p.key(), "expected numbers");
            x[static_cast<int>(i)] = (*p)[i].get<float>();
          }
          m->SetVector(p.key(), x);
        }
      }
    } else {
      // Unknown keys fail the whole document, so a misspelt one is reported instead of being
      // ignored.
      return fail(k, "unknown key");
    }
  }
  return m;
}

// The main aliases count as present even when no main texture is set. Other names count once a
// value of some kind has been stored under them.
bool Material::HasProperty(std::string_view p) const {
  return IsMainColor(p) || IsMainTexture(p) || floats_.count(p) || colors_.count(p) ||
         vectors_.count(p) || textures_.count(p);
}

void Material::SetFloat(std::string_view p, float v) {
  // The maps compare with std::less<>, so a string_view can be looked up directly; a std::string
  // is made only when the name is new.
  auto it = floats_.find(p);
  if (it != floats_.end())
    it->second = v;
  else
    floats_.emplace(std::string(p), v);
}

float Material::GetFloat(std::string_view p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view p, Color c) {
  // Main colour aliases stop here and are not added to the map, so colors() does not list them.
  if (IsMainColor(p)) {
    color = c;
    return;
  }
  auto it = colors_.find(p);
  if (it != colors_.end())
    it->second = c;
  else
    colors_.emplace(std::string(p), c);
}

Color Material::GetColor(std::string_view p) const {
  if (IsMainColor(p)) return color;
  auto it = colors_.find(p);
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetVector(std::string_view p, Vec4 v) {
  auto it = vectors_.find(p);
  if (it != vectors_.end())
    it->second = v;
  else
    vectors_.emplace(std::string(p), v);
}

Vec4 Material::GetVector(std::string_view p) const {
  auto it = vectors_.find(p);
  return it == vectors_.end() ? Vec4(0) : it->second;
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Image> image) {
  if (IsMainTexture(p)) {
    mainTexture = std::move(image);
    return;
  }
  auto it = textures_.find(p);
  // A new slot starts with offset 0 and scale 1; an existing one keeps its offset and scale when
  // the image changes. Setting null clears the image but leaves the slot, so HasProperty still
  // finds the name.
  if (it == textures_.end()) it = textures_.emplace(std::string(p), TexSlot{}).first;
  it->second.image = std::move(image);
}

std::shared_ptr<Image> Material::GetTexture(std::string_view p) const {
  if (IsMainTexture(p)) return mainTexture;
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second.image;
}

void Material::SetTextureOffset(std::string_view p, Vec2 o) {
  if (IsMainTexture(p)) {
    mainTextureOffset = o;
    return;
  }
  auto it = textures_.find(p);
  // The offset may be set before the texture: the slot is then created without an image.
  if (it == textures_.end()) it = textures_.emplace(std::string(p), TexSlot{}).first;
  it->second.offset = o;
}

Vec2 Material::GetTextureOffset(std::string_view p) const {
  if (IsMainTexture(p)) return mainTextureOffset;
  auto it = textures_.find(p);
  return it == textures_.end() ? Vec2(0) : it->second.offset;
}

void Material::SetTextureScale(std::string_view p, Vec2 s) {
  if (IsMainTexture(p)) {
    mainTextureScale = s;
    return;
  }
  auto it = textures_.find(p);
  if (it == textures_.end()) it = textures_.emplace(std::string(p), TexSlot{}).first;
  it->second.scale = s;
}

Vec2 Material::GetTextureScale(std::string_view p) const {
  if (IsMainTexture(p)) return mainTextureScale;
  auto it = textures_.find(p);
  // An unknown name gets scale 1, the neutral value, rather than 0.
  return it == textures_.end() ? Vec2(1) : it->second.scale;
}

// Paints a new picture on each call, with no cache here; names match exactly.
std::shared_ptr<Image> GenerateTexture(std::string_view name) {
  auto im = std::make_shared<Image>();
  if (name == "Checker") {
    im->Resize(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Integer division groups pixels into 8 by 8 squares: (0, 0) gives 0.78 and (8, 0) gives
        // 1. Eight squares a side is an even number, so the pattern repeats without a seam.
        float v = ((x / 8 + y / 8) % 2) ? 1.0f : 0.78f;
        Put(*im, x, y, v, v, v, 1);
      }
  } else if (name == "Waves") {
    // Soft bands with a little wobble: reads as water when its offset scrolls.
    im->Resize(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // One full turn spans the picture, and the sines below use whole multiples of it, so
        // opposite edges meet when the texture repeats.
        float fx = x / 64.0f * 2 * math::kPi, fy = y / 64.0f * 2 * math::kPi;
        float w = 0.5f + 0.25f * std::sin(fy * 3 + std::sin(fx * 2) * 1.5f) +
                  0.15f * std::sin(fx * 5 + fy * 2);
        // w lies between 0.1 and 0.9, so the brightness stays between about 0.84 and 0.98.
        float v = 0.82f + 0.18f * w;
        Put(*im, x, y, v, v, v, 1);
      }
  } else if (name == "Noise") {
    im->Resize(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float v = 0.8f + 0.2f * Hash(x, y);
        Put(*im, x, y, v, v, v, 1);
      }
  } else if (name == "SoftCircle") {
    im->Resize(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Measures from pixel centres, with the circle's edge at distance 1 from the middle.
        float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // Opaque up to distance 0.6, then fading to 0 at the edge; at 0.8 both this value and the
        // smoothed alpha are 0.5. Colour stays white even where alpha is 0, so only alpha shapes
        // the edge.
        float a = math::Clamp01((1 - d) * 2.5f);
        Put(*im, x, y, 1, 1, 1, a * a * (3 - 2 * a));
      }
  } else {
    return nullptr;
  }
  return im;
}

}  // namespace engine
