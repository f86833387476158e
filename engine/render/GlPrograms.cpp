/*
 * Builds the renderer's shader programs from shared sources, specialised by #define lines, and
 * looks up their uniform locations. Build makes the sky and UI programs at once and has to come
 * first, since it records whether the sources are compiled for ES. Surface and sprite programs are
 * made when first asked for and then kept until Release. All of it needs a current GL context.
 */
#include "engine/render/GlPrograms.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Shaders.h"

namespace engine::gl {
namespace {

// id when its compile or link status is good; otherwise logs why, deletes it and gives 0.
template <class GetIv, class GetLog, class Delete>
GLuint Checked(GLuint id, GLenum status, GetIv getIv, GetLog getLog, Delete del,
               const std::string& failure) {
  GLint ok = 0;
  getIv(id, status, &ok);
  if (ok) return id;
  // Zeroed, so the message still ends properly if GL writes nothing; a longer log is cut to fit.
  char log[2048] = {0};
  getLog(id, sizeof log, nullptr, log);
  Log::Error(failure + log);
  del(id);
  return 0;
}

GLuint Compile(bool es, GLenum type, const std::string& defines, const char* body,
               const std::string& what) {
  // The version line has to come first in the source, so the defines go between it and the body.
  // ES fragment shaders have no default float precision, hence the precision lines.
  std::string src = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       : "#version 330 core\n";
  src += defines;
  src += body;
  GLuint sh = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(sh, 1, &p, nullptr);
  glCompileShader(sh);
  return Checked(sh, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                 "Shader " + what + " does not compile: ");
}

GLuint Link(bool es, const char* vs, const char* fs, const std::string& defines,
            const std::string& what) {
  GLuint v = Compile(es, GL_VERTEX_SHADER, defines, vs, what);
  GLuint f = Compile(es, GL_FRAGMENT_SHADER, defines, fs, what);
  // Both stages are compiled before this test, so errors in either are logged in one run.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Only marks the shaders: GL keeps them while they are attached and frees them with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  p = Checked(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
              "Shader " + what + " does not link: ");
  if (!p) return 0;
  // Every sampler reads unit 0.
  if (GLint tex = glGetUniformLocation(p, "uTex"); tex >= 0) {
    // glUniform1i sets the program in use, so this one is bound; the callers unbind it afterwards.
    glUseProgram(p);
    glUniform1i(tex, 0);
  }
  return p;
}

// Define("FOG", 2) gives the line "#define FOG 2"; the newline lets several be joined.
std::string Define(const char* name, int value) {
  return std::string("#define ") + name + " " + std::to_string(value) + "\n";
}

}  // namespace

// A uniform that a variant does not use gets location -1, which glUniform calls silently ignore.
#define LOC(prog, field, name) prog.field = glGetUniformLocation(prog.id, name)

bool Programs::Build(bool es) {
  es_ = es;
  sky_.id = Link(es, shaders::kSkyVs, shaders::kSkyFs, "", "sky");
  for (int m = 0; m < 4; ++m) {
    ui_[static_cast<size_t>(m)].id =
        Link(es, shaders::kUiVs, shaders::kUiFs, Define("MODE", m), "ui");
    LOC(ui_[static_cast<size_t>(m)], screen, "uScreen");
  }
  LOC(sky_, viewProj, "uViewProj");
  LOC(sky_, top, "uTop");
  LOC(sky_, horizon, "uHorizon");
  LOC(sky_, bottom, "uBottom");
  LOC(sky_, cloud, "uCloud");
  LOC(sky_, exponent, "uExponent");
  LOC(sky_, rotation, "uRotation");
  LOC(sky_, tint, "uTint");
  glUseProgram(0);
  // The default surface variant and the sprite without fog are built here too, so a failure in
  // them shows at start-up rather than at the first draw.
  return sky_.id && ui_[0].id && ui_[1].id && ui_[2].id && ui_[3].id && Surface({}) && Sprite(0);
}

SurfaceProgram* Programs::Surface(SurfaceVariant v) {
  int i = v.Index();
  if (i < 0 || i >= kSurfaceVariants) return nullptr;
  auto& slot = surface_[static_cast<size_t>(i)];
  if (slot) return slot.get();
  // A variant that failed once is not compiled again, which would repeat the cost and the log
  // message on each request.
  if (surfaceFailed_[static_cast<size_t>(i)]) return nullptr;
  std::string defines =
      Define("TEXTURED", v.textured) + Define("LIGHTING", v.lighting) + Define("FOG", v.fog);
  auto p = std::make_unique<SurfaceProgram>();
  p->id = Link(es_, shaders::kSurfaceVs, shaders::kSurfaceFs, defines,
               "surface (variant " + std::to_string(i) + ")");
  glUseProgram(0);
  if (!p->id) {
    surfaceFailed_[static_cast<size_t>(i)] = true;
    return nullptr;
  }
  auto& a = *p;
  LOC(a, viewProj, "uViewProj");
  LOC(a, uvST, "uUvST");
  LOC(a, sunDir, "uSunDir");
  LOC(a, sunColor, "uSunColor");
  LOC(a, ambSky, "uAmbSky");
  LOC(a, ambEquator, "uAmbEquator");
  LOC(a, ambGround, "uAmbGround");
  LOC(a, pointCount, "uPointCount");
  LOC(a, pointPos, "uPointPos");
  LOC(a, pointColor, "uPointColor");
  LOC(a, camPos, "uCamPos");
  LOC(a, fog, "uFog");
  LOC(a, fogColor, "uFogColor");
  // Filled only after success, so a non-null slot holds a linked program; the pointer handed out
  // stays good until Release.
  slot = std::move(p);
  return slot.get();
}

SpriteProgram* Programs::Sprite(int fog) {
  if (fog < 0 || fog > 3) return nullptr;
  auto& slot = sprite_[static_cast<size_t>(fog)];
  if (slot) return slot.get();
  auto p = std::make_unique<SpriteProgram>();
  p->id = Link(es_, shaders::kSpriteVs, shaders::kSpriteFs, Define("FOG", fog), "sprite");
  glUseProgram(0);
  if (!p->id) return nullptr;
  LOC((*p), viewProj, "uViewProj");
  LOC((*p), camPos, "uCamPos");
  LOC((*p), fog, "uFog");
  LOC((*p), fogColor, "uFogColor");
  slot = std::move(p);
  return slot.get();
}

#undef LOC

// Counts filled slots, so variants that were never requested or that failed are left out.
int Programs::builtSurfaceVariants() const {
  int n = 0;
  for (const auto& p : surface_) n += p ? 1 : 0;
  return n;
}

// The GL programs are deleted by hand first, since the reset at the end would only drop their ids.
// It also forgets failed variants and the ES setting, so Build has to run again before further
// use.
void Programs::Release() {
  for (auto& p : surface_)
    if (p && p->id) glDeleteProgram(p->id);
  for (auto& p : sprite_)
    if (p && p->id) glDeleteProgram(p->id);
  if (sky_.id) glDeleteProgram(sky_.id);
  for (auto& u : ui_)
    if (u.id) glDeleteProgram(u.id);
  *this = Programs{};
}

}  // namespace engine::gl
