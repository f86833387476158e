#pragma once
// How a surface looks: a shader kind, a main colour and texture (with offset and scale) and named
// properties. Materials are shared by every renderer that names the same resource; a renderer's
// material() makes its own copy on request.
//
// Resource files: assets/<path>.json, e.g.
//   {"shader": "Lit", "color": "#80A0FF", "texture": "textures/Water", "offset": [0, 0],
//    "scale": [4, 4], "transparent": false,
//    "floats": {"_Rotation": 0}, "colors": {"_TopColor": "#3366CC"}, "vectors": {"_Wind": [1, 0, 0,
//    0]}}
// Textures are PNG resources or generated ones ("builtin/Checker", "builtin/Waves",
// "builtin/Noise", "builtin/SoftCircle").
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Material {
 public:
  enum class Shader {
    Lit,    // directional and point lights, ambient, fog
    Unlit,  // colour x texture, fog
    Sky,    // vertical gradient: _TopColor, _HorizonColor, _BottomColor, _Exponent, _Rotation,
            // _CloudColor (alpha: strength)
  };

  Material() = default;
  explicit Material(Shader s);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // A sky with the standard look, or with the given colours.
  static std::shared_ptr<Material> CreateSky();
  static std::shared_ptr<Material> CreateSky(Color top, Color horizon, Color bottom);
  // Parses a material document; null and a message in error on bad input.
  static std::shared_ptr<Material> Parse(const std::string& where, const std::string& json,
                                         std::string& error);
  static bool ParseShader(std::string_view name, Shader& out);
  static const char* ShaderName(Shader s);

  std::string name;
  Shader shader = Shader::Lit;
  // "_Color" / "_BaseColor".
  Color color = Color::White();
  // "_MainTex" / "_BaseMap". Null: plain colour.
  std::shared_ptr<Image> mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  // Blended after the opaque pass; colours with alpha below 1 are blended as well.
  bool transparent = false;

  bool IsTransparent() const { return transparent || color.a < 0.999f; }

  // Named properties. The main colour and texture answer to their aliases above; other names
  // are stored as given, so a script may set what a shader does not read.
  bool HasProperty(std::string_view prop) const;
  void SetFloat(std::string_view prop, float v);
  float GetFloat(std::string_view prop) const;  // 0 if unset
  void SetColor(std::string_view prop, Color c);
  Color GetColor(std::string_view prop) const;  // white if unset
  void SetVector(std::string_view prop, Vec4 v);
  Vec4 GetVector(std::string_view prop) const;  // zero if unset
  void SetTexture(std::string_view prop, std::shared_ptr<Image> image);
  std::shared_ptr<Image> GetTexture(std::string_view prop) const;
  void SetTextureOffset(std::string_view prop, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view prop) const;
  void SetTextureScale(std::string_view prop, Vec2 scale);
  Vec2 GetTextureScale(std::string_view prop) const;

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

 private:
  struct TexSlot {
    std::shared_ptr<Image> image;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vec4, std::less<>> vectors_;
  std::map<std::string, TexSlot, std::less<>> textures_;  // other than the main one
};

// Generated textures by name ("Checker", "Waves", "Noise", "SoftCircle"); null if unknown.
std::shared_ptr<Image> GenerateTexture(std::string_view name);

}  // namespace engine
