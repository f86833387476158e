#pragma once
// The GL backend's programs: the texts of Shaders.h built once per variant (a set of #defines)
// when a frame first needs it, with their uniform locations. Internal to engine/render.
#include <epoxy/gl.h>

#include <array>
#include <memory>

namespace engine::gl {

// A surface variant (see Shaders.h): what a material and the scene's lights and fog need.
struct SurfaceVariant {
  bool textured = false;
  int lighting = 1;  // 0 unlit, 1 ambient and sun, 2 with point lights
  int fog = 0;       // 0 none, 1 linear, 2 exponential, 3 exponential squared
  int Index() const { return (textured ? 1 : 0) | (lighting << 1) | (fog << 3); }
};
inline constexpr int kSurfaceVariants = 32;

struct SurfaceProgram {
  GLuint id = 0;
  GLint viewProj, uvST, sunDir, sunColor, ambSky, ambEquator, ambGround, pointCount, pointPos,
      pointColor, camPos, fog, fogColor;
  unsigned long long view = 0;  // the view whose uniforms it holds
};
struct SkyProgram {
  GLuint id = 0;
  GLint viewProj, top, horizon, bottom, cloud, exponent, rotation, tint;
};
struct SpriteProgram {
  GLuint id = 0;
  GLint viewProj, camPos, fog, fogColor;
  unsigned long long view = 0;
};
struct UiProgram {
  GLuint id = 0;
  GLint screen;
};

class Programs {
 public:
  // The sky and the interface programs, and the shader language of the context.
  bool Build(bool es);
  // Null (with a log line once) when the variant does not build.
  SurfaceProgram* Surface(SurfaceVariant v);
  SpriteProgram* Sprite(int fog);
  SkyProgram& Sky() { return sky_; }
  // mode: 0 solid, 1 texture, 2 texture alpha, 3 each quad's own.
  UiProgram& Ui(int mode) { return ui_[static_cast<size_t>(mode)]; }
  int builtSurfaceVariants() const;
  void Release();

 private:
  bool es_ = false;
  std::array<std::unique_ptr<SurfaceProgram>, kSurfaceVariants> surface_;
  std::array<bool, kSurfaceVariants> surfaceFailed_{};
  std::array<std::unique_ptr<SpriteProgram>, 4> sprite_;
  SkyProgram sky_;
  std::array<UiProgram, 4> ui_;
};

}  // namespace engine::gl
