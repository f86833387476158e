/*
 * Draws the active cameras and a list of UI quads through OpenGL or OpenGL ES, into a window or an
 * offscreen framebuffer. One file-wide state object holds the GL names, caches and counters, so a
 * context has to be created or attached first and stay current. For each camera, Render gathers
 * lights, stores the view's uniforms, culls and sorts meshes, then draws opaque meshes, sky,
 * blended meshes, lines and particles; the UI comes last. Meshes and textures are uploaded on
 * first use, again when their version changes, and deleted after long disuse.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// A cached texture or mesh goes once it has been unused for more than this many frames. The check
// runs every 60 frames: a texture last used in frame 10 has age 290 at frame 300 and stays, then
// age 350 at frame 360 and is deleted.
constexpr long long kEvictAfterFrames = 300;
constexpr int kMaxPointLights = 4;

// One object of an instanced surface draw: columns of its model matrix, of its normal matrix,
// and its colour.
struct Instance {
  // The floats are packed without gaps: 16 + 9 + 4 = 29, or 116 bytes an instance. PointInstances
  // turns this layout into attribute offsets, so the two have to change together.
  float model[16];
  float normal[9];
  float color[4];
};
// Locations 0 to 2 carry the vertex's position, normal and uv. The instance takes 3 to 10: four
// model columns, three normal columns and one colour, eight in all.
constexpr GLuint kInstanceFirstAttrib = 3;
constexpr GLuint kInstanceAttribs = 8;

// Cache entry for one mesh. The version is that of the data last uploaded, and count is in
// vertices because meshes are drawn without an index buffer.
struct GpuMesh {
  GLuint vao = 0, vbo = 0;
  int count = 0;
  unsigned version = 0;
  long long lastUsed = 0;
};

// Cache entry for one image. The version is that of the pixels last uploaded; wrap is the mode
// last set on the texture, with 0 meaning none since the upload.
struct GpuTexture {
  GLuint tex = 0;
  unsigned version = 0;
  long long lastUsed = 0;
  GLint wrap = 0;
  bool opaque = false;  // every texel's alpha is 255
};

// One vertex of a line or particle quad.
struct SpriteVertex {
  Vec3 pos;
  Vec2 uv;
  uint8_t rgba[4];
};
// One vertex of a UI quad.
struct UiVertex {
  Vec2 pos;
  Vec2 uv;
  uint8_t rgba[4];
  float mode;
};

// ResetState replaces this whole object, so GL names in it have to be released before that or they
// leak. A kind other than None means a context is in place; ready becomes true only when InitGl
// has finished.
struct State {
  Renderer::ContextKind kind = Renderer::ContextKind::None;
  bool ready = false;
  bool es = false;
  std::string device;
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int width = 0, height = 0;
  gl::Programs programs;
  GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
  int skyIndices = 0;
  GLuint instanceVbo = 0;
  std::vector<Instance> instances;
  GLuint spriteVao = 0, spriteVbo = 0;
  size_t spriteCapacity = 0;  // vertices
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  size_t uiCapacity = 0;  // quads
  GLuint white = 0;
  std::shared_ptr<Image> softCircle;
  // MeshFor hands out references into this map. An unordered_map keeps them valid while other
  // entries are inserted, so only erasing an entry ends its reference.
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::function<const DrawList2D*()> uiSource;
  RenderStats stats;
  long long frame = 0;
  std::shared_ptr<Material> defaultSky;
  // Kept between frames so that the vertex lists reuse their storage; users clear them before
  // filling.
  std::vector<SpriteVertex> spriteScratch;
  std::vector<UiVertex> uiScratch;
};
State s;

// What one camera sees.
struct View {
  int x = 0, y = 0, w = 1, h = 1;
  Mat4 view{1}, proj{1}, viewProj{1};
  Vec3 camPos{0, 0, 0};
  int cullingMask = -1;
};

// The pointers are not owning, so a list of items has to be drawn while the renderers still hold
// their meshes and materials. Depth is measured along the viewing direction, not as a straight
// distance to the camera.
struct DrawItem {
  const Mesh* mesh;
  uint64_t meshUid;
  Material* material;
  Mat4 model;
  Color color;
  float depth;
  int variant = 0;  // the program's variant index, for sorting
};

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// ---- GL helpers

bool AllocateFramebuffer(int w, int h) {
  // A window brings its own framebuffer, so there is nothing to allocate.
  if (s.kind == Renderer::ContextKind::Window) return true;
  // The names are created once and only their storage is replaced, so a resize goes through here
  // again without making new objects.
  if (!s.fbo) glGenFramebuffers(1, &s.fbo);
  if (!s.colorRb) glGenRenderbuffers(1, &s.colorRb);
  if (!s.depthRb) glGenRenderbuffers(1, &s.depthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, s.colorRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, s.depthRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colorRb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            s.depthRb);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Offscreen framebuffer incomplete (status " + std::to_string(status) + ")");
    return false;
  }
  return true;
}

// Framebuffer 0 is the window's own; any other context kind draws into the renderbuffers made by
// AllocateFramebuffer.
void BindTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, s.kind == Renderer::ContextKind::Window ? 0 : s.fbo);
}

// Returns the GL texture for an image, uploading it if it is new or changed, and leaves it bound
// on the active unit. The white fallback is returned without being bound, so a caller that may get
// it has to bind the result.
GLuint TextureFor(const Image* img, GLint wrap) {
  // glTexImage2D reads width * height * 4 bytes whatever the vector holds, so an image with too
  // few pixels must not get that far. A 2x2 image needs 16 bytes.
  if (!img || img->Empty() ||
      img->pixels.size() < static_cast<size_t>(img->width) * img->height * 4)
    return s.white;
  auto& t = s.textures[img->uid()];
  if (!t.tex) {
    glGenTextures(1, &t.tex);
    t.version = img->version + 1;  // force the first upload
  }
  glBindTexture(GL_TEXTURE_2D, t.tex);
  if (t.version != img->version) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->pixels.data());
    t.opaque = true;
    // Alpha is every fourth byte, starting at index 3. The scan stops at the first texel that is
    // not 255 and runs only on upload; DrawUi later uses the answer to skip blending.
    for (size_t i = 3; i < img->pixels.size() && t.opaque; i += 4) t.opaque = img->pixels[i] == 255;
    // GL's default minifying filter expects mipmaps. None are uploaded, so without this line the
    // texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    t.version = img->version;
    // 0 is no GL wrap mode, so the comparison below fails and the wrap parameters are set after
    // each upload.
    t.wrap = 0;
    ++s.stats.textureUploads;
  }
  // Wrapping belongs to the texture object, not to the draw. An image used both on a surface
  // (repeat) and in the UI (clamp) is switched here each time its use changes.
  if (t.wrap != wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.wrap = wrap;
  }
  t.lastUsed = s.frame;
  return t.tex;
}

// Uploads a new or changed mesh and marks it as used in this frame. The vertex array is bound here
// only when it is created, so callers bind it themselves before drawing.
const GpuMesh& MeshFor(const Mesh& m) {
  auto& g = s.meshes[m.uid()];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Per instance: model matrix, normal matrix, colour (pointed at per draw).
    for (GLuint a = kInstanceFirstAttrib; a < kInstanceFirstAttrib + kInstanceAttribs; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    // Any value other than the mesh's own version will do: it makes the test below fill the new
    // buffer.
    g.version = m.version + 1;
  }
  if (g.version != m.version) {
    // The buffer keeps its name when its storage is replaced, so the attribute pointers recorded
    // in the vertex array stay valid and need not be set again.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    g.count = static_cast<int>(m.vertices.size());
    g.version = m.version;
  }
  g.lastUsed = s.frame;
  return g;
}

// Nothing tells the caches when an image or mesh is destroyed, so ageing is also how their
// leftover GL objects are freed. erase returns the next iterator, which is why only the else
// branches advance.
void EvictUnused() {
  for (auto it = s.textures.begin(); it != s.textures.end();) {
    if (s.frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.tex);
      it = s.textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = s.meshes.begin(); it != s.meshes.end();) {
    if (s.frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteVertexArrays(1, &it->second.vao);
      it = s.meshes.erase(it);
    } else {
      ++it;
    }
  }
}

void EnsureSpriteCapacity(size_t vertices) {
  if (vertices <= s.spriteCapacity) return;
  // At least doubling keeps reallocations rare: with room for 1024 vertices, a request for 1500
  // gives 2048. The old contents are lost, so this has to run before the vertices are written.
  s.spriteCapacity = std::max<size_t>(vertices, s.spriteCapacity * 2);
  glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.spriteCapacity * sizeof(SpriteVertex)),
               nullptr, GL_STREAM_DRAW);
}

void EnsureUiCapacity(size_t quads) {
  if (quads <= s.uiCapacity) return;
  s.uiCapacity = std::max<size_t>(quads, std::max<size_t>(256, s.uiCapacity * 2));
  // The index buffer binding is part of the vertex array's state. Without binding the UI's own
  // array first, the new indices would be attached to whichever array was bound.
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.uiCapacity * 4 * sizeof(UiVertex)),
               nullptr, GL_STREAM_DRAW);
  std::vector<uint32_t> idx(s.uiCapacity * 6);
  for (size_t q = 0; q < s.uiCapacity; ++q) {
    // Every quad has the same index pattern, so the indices are written only when the buffer
    // grows. Quad 1 starts at vertex 4 and becomes the triangles 4, 5, 6 and 4, 6, 7.
    uint32_t b = static_cast<uint32_t>(q * 4);
    uint32_t* p = &idx[q * 6];
    p[0] = b;
    p[1] = b + 1;
    p[2] = b + 2;
    p[3] = b;
    p[4] = b + 2;
    p[5] = b + 3;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
               idx.data(), GL_STATIC_DRAW);
}

// Unit directions in rings, denser near the horizon where the gradient turns fastest.
void BuildSkyDome() {
  // 17 rings of 49 points make 833 vertices, which fits the 16-bit indices; the 16 bands of 48
  // cells give 4608 indices. More rings or segments have to stay below 65536 vertices.
  const float rings[] = {-90, -40, -15, -6, -2, 0, 1.5f, 3.5f, 6, 9, 13, 18, 25, 34, 46, 62, 90};
  const int segments = 48;
  std::vector<Vec3> dirs;
  for (float elev : rings)
    for (int j = 0; j <= segments; ++j) {
      // j runs up to and including segments, so the last column repeats the first one's direction.
      // The triangles can then always use j + 1 without wrapping at the seam.
      float e = elev * math::kDeg2Rad, a = 2 * math::kPi * j / segments;
      dirs.emplace_back(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
    }
  std::vector<uint16_t> idx;
  const int ringCount = static_cast<int>(std::size(rings));
  for (int i = 0; i + 1 < ringCount; ++i)
    for (int j = 0; j < segments; ++j) {
      auto at = [&](int r, int k) { return static_cast<uint16_t>(r * (segments + 1) + k); };
      idx.insert(idx.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1),
                             at(i, j + 1)});
    }
  s.skyIndices = static_cast<int>(idx.size());
  glGenVertexArrays(1, &s.skyVao);
  glGenBuffers(1, &s.skyVbo);
  glGenBuffers(1, &s.skyIbo);
  glBindVertexArray(s.skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.skyVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(Vec3)), dirs.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.skyIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)),
               idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

bool CreateBuffers() {
  BuildSkyDome();
  glGenBuffers(1, &s.instanceVbo);
  glGenVertexArrays(1, &s.spriteVao);
  glGenBuffers(1, &s.spriteVbo);
  glBindVertexArray(s.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, rgba)));
  // Zero forces the Ensure call to allocate, because a new buffer object has no storage. The UI
  // capacity below is handled in the same way.
  s.spriteCapacity = 0;
  EnsureSpriteCapacity(1024);

  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiVbo);
  glGenBuffers(1, &s.uiIbo);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, mode)));
  s.uiCapacity = 0;
  EnsureUiCapacity(256);
  glBindVertexArray(0);

  // One white texel leaves a colour unchanged when multiplied with it, so untextured sprites can
  // go through the textured sprite program. It is also what TextureFor returns for unusable
  // images.
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  s.softCircle = GenerateTexture("SoftCircle");
  s.defaultSky = Material::CreateSky();
  // GL keeps an error flag until it is read, so this one check covers all the calls above.
  return glGetError() == GL_NO_ERROR;
}

// ---- 3D

struct Lighting {
  // The defaults describe a scene without lights: a black sun adds nothing, and its direction is
  // still a valid unit vector.
  Vec3 sunDir{0, -1, 0};
  Vec3 sunColor{0, 0, 0};
  int points = 0;
  std::array<Vec4, kMaxPointLights> pointPos{};
  std::array<Vec3, kMaxPointLights> pointColor{};
};

Lighting GatherLights(const View& v) {
  Lighting L;
  // Starting below zero lets a sun of intensity 0 still supply the direction. With equal
  // intensities the first one found stays.
  float best = -1;
  struct P {
    float d;
    Light* l;
  };
  std::vector<P> points;
  for (Light* l : Light::All()) {
    if (!l->isActiveAndEnabled()) continue;
    if (l->type == Light::Type::Directional) {
      // The brightest sun wins.
      if (l->intensity > best) {
        best = l->intensity;
        L.sunDir = glm::normalize(l->transform().forward());
        L.sunColor = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
      }
    } else if (l->range > 0 && l->intensity > 0) {
      // The key is the distance from the camera to the edge of the light's reach, negative when
      // the camera is inside it. A light 10 away with range 8 scores 2 and comes before one 5 away
      // with range 1, which scores 4.
      points.push_back({math::Distance(l->transform().position(), v.camPos) - l->range, l});
    }
  }
  std::sort(points.begin(), points.end(), [](const P& a, const P& b) { return a.d < b.d; });
  for (auto& p : points) {
    // Lights beyond the limit are dropped for the whole view, not per object, and the nearest
    // reaches win because the list is sorted.
    if (L.points == kMaxPointLights) break;
    L.pointPos[L.points] = Vec4(p.l->transform().position(), p.l->range);
    L.pointColor[L.points] = Vec3(p.l->color.r, p.l->color.g, p.l->color.b) * p.l->intensity;
    ++L.points;
  }
  return L;
}

Vec4 FogVector() {
  // The x component picks the fog formula and doubles as the shader variant: 0 off, 1 linear, 2
  // exponential, 3 exponential squared. The others carry density, start and end.
  if (!RenderSettings::fog) return Vec4(0);
  float mode = 1;
  if (RenderSettings::fogMode == RenderSettings::FogMode::Exponential) mode = 2;
  if (RenderSettings::fogMode == RenderSettings::FogMode::ExponentialSquared) mode = 3;
  return Vec4(mode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
              RenderSettings::fogEndDistance);
}

// The view being drawn: programs take its uniforms when first used for it.
struct FrameUniforms {
  View v;
  Lighting L;
  Vec4 fog{0};
  Color fogColor;
  // Goes up with each view set. A program remembers the number it last took uniforms for, so
  // comparing the two tells whether its values are stale.
  unsigned long long serial = 0;
};
FrameUniforms frameU;

// Stores values only; nothing reaches GL until a program is first used. It has to run before
// Collect, because choosing a variant reads the fog and the number of point lights from here.
void SetFrameUniforms(const View& v, const Lighting& L) {
  frameU.v = v;
  frameU.L = L;
  frameU.fog = FogVector();
  frameU.fogColor = RenderSettings::fogColor;
  ++frameU.serial;
}

// Adding one half before truncating rounds the stored float back to its whole number.
int FogMode() { return static_cast<int>(frameU.fog.x + 0.5f); }

// The program for a variant, current and holding this view's uniforms.
gl::SurfaceProgram* UseSurface(gl::SurfaceVariant variant) {
  // A null program means the variant is unavailable; callers then skip the draw.
  gl::SurfaceProgram* p = s.programs.Surface(variant);
  if (!p) return nullptr;
  glUseProgram(p->id);
  // Uniforms stay with a program while others are in use, so within one view they are sent only
  // once per program, however often the draws switch between them.
  if (p->view == frameU.serial) return p;
  p->view = frameU.serial;
  const View& v = frameU.v;
  const Lighting& L = frameU.L;
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glUniform3fv(p->camPos, 1, glm::value_ptr(v.camPos));
  if (variant.lighting > 0) {
    glUniform3fv(p->sunDir, 1, glm::value_ptr(L.sunDir));
    glUniform3fv(p->sunColor, 1, glm::value_ptr(L.sunColor));
    float k = RenderSettings::ambientIntensity;
    auto rgb = [k](const Color& c) { return Vec3(c.r, c.g, c.b) * k; };
    // Ambient light always goes out as three colours. Outside Trilight mode the sky colour is sent
    // for all three, which makes the light even from every direction.
    Vec3 sky = rgb(RenderSettings::ambientSkyColor);
    bool tri = RenderSettings::ambientMode == RenderSettings::AmbientMode::Trilight;
    Vec3 eq = tri ? rgb(RenderSettings::ambientEquatorColor) : sky;
    Vec3 ground = tri ? rgb(RenderSettings::ambientGroundColor) : sky;
    glUniform3fv(p->ambSky, 1, glm::value_ptr(sky));
    glUniform3fv(p->ambEquator, 1, glm::value_ptr(eq));
    glUniform3fv(p->ambGround, 1, glm::value_ptr(ground));
  }
  if (variant.lighting == 2) {
    glUniform1i(p->pointCount, L.points);
    glUniform4fv(p->pointPos, kMaxPointLights, glm::value_ptr(L.pointPos[0]));
    glUniform3fv(p->pointColor, kMaxPointLights, glm::value_ptr(L.pointColor[0]));
  }
  if (variant.fog > 0) {
    glUniform4fv(p->fog, 1, glm::value_ptr(frameU.fog));
    glUniform3f(p->fogColor, frameU.fogColor.r, frameU.fogColor.g, frameU.fogColor.b);
  }
  return p;
}

gl::SpriteProgram* UseSprite() {
  gl::SpriteProgram* p = s.programs.Sprite(FogMode());
  if (!p) return nullptr;
  glUseProgram(p->id);
  if (p->view == frameU.serial) return p;
  p->view = frameU.serial;
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(frameU.v.viewProj));
  glUniform3fv(p->camPos, 1, glm::value_ptr(frameU.v.camPos));
  glUniform4fv(p->fog, 1, glm::value_ptr(frameU.fog));
  glUniform3f(p->fogColor, frameU.fogColor.r, frameU.fogColor.g, frameU.fogColor.b);
  return p;
}

// The same test as in TextureFor, so a material given the textured variant does not end up with
// the white fallback.
bool HasTexture(const Material& m) {
  const Image* img = m.mainTexture.get();
  return img && !img->Empty() &&
         img->pixels.size() >= static_cast<size_t>(img->width) * img->height * 4;
}

// What a material needs drawn in this view.
gl::SurfaceVariant VariantOf(const Material& m) {
  gl::SurfaceVariant v;
  v.textured = HasTexture(m);
  // 0 is unlit, 1 is sun and ambient, 2 adds point lights. One point light chosen for the view
  // moves every Lit material to variant 2, and without any they all use the cheaper one.
  v.lighting = m.shader != Material::Shader::Lit ? 0 : (frameU.L.points > 0 ? 2 : 1);
  v.fog = FogMode();
  return v;
}

// Sphere against the six planes of the view volume.
struct Frustum {
  std::array<Vec4, 6> planes;
  // Transposing turns glm's columns into the matrix's rows, and the fourth row plus or minus
  // another gives a clip plane. Dividing by the normal's length makes plane distances world units,
  // which Visible needs to compare them with a radius.
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  // A centre 0.5 outside a plane still counts as visible with radius 1. A sphere near a corner can
  // pass all six tests while lying outside, which costs a draw but hides nothing.
  bool Visible(const Vec3& c, float r) const {
    for (auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

void Collect(const View& v, std::vector<DrawItem>& opaque, std::vector<DrawItem>& blended) {
  Frustum fr(v.viewProj);
  // Row 2 of the view matrix is the camera's backward axis in world space, so its negative is the
  // viewing direction used for depth.
  Vec3 forward = -Vec3(glm::transpose(v.view)[2]);
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    Object* o = r->gameObject();
    // Masking with 31 keeps the shift within an int's width; layer 33 is therefore tested as layer
    // 1.
    if (!(v.cullingMask & (1 << (o->layer & 31)))) continue;
    auto mat = r->sharedMaterial();
    if (!mat || mat->shader == Material::Shader::Sky) continue;
    const Mesh& mesh = r->mesh();
    if (mesh.vertices.empty()) continue;
    Mat4 model = o->transform.localToWorldMatrix();
    // The bounding sphere is the mesh box's centre and half its diagonal, enlarged by the greatest
    // axis scale so that it still encloses the mesh under uneven scaling. With scales 1, 2 and 1
    // the radius doubles.
    Vec3 centre = Vec3(model * Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
    float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    float radius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale;
    if (!fr.Visible(centre, radius)) continue;
    Color c = mat->color;
    // The tint multiplies into the item's colour only, so the shared material is untouched and
    // differently tinted parts can still be drawn together.
    if (RenderComponent* t = r->tintFrom.get()) {
      Color k = t->sharedMaterial()->color;
      c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    DrawItem item{&mesh, mesh.uid(), mat.get(), model, c, glm::dot(centre - v.camPos, forward)};
    // The test uses the colour after tinting: an opaque material with a half-transparent tint goes
    // to the blended list and is sorted by depth.
    if (mat->IsTransparent() || c.a < 0.999f)
      blended.push_back(item);
    else
      opaque.push_back(item);
  }
  // Fewer state changes: group by program, texture, then mesh; front to back within.
  for (DrawItem& it : opaque) it.variant = VariantOf(*it.material).Index();
  for (DrawItem& it : blended) it.variant = VariantOf(*it.material).Index();
  // Texture and mesh come before depth because changing them costs a bind or splits a run, while
  // depth only helps the depth test reject hidden pixels. std::less gives unrelated pointers a
  // consistent order, which the sort requires.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.variant != b.variant) return a.variant < b.variant;
    const Image* ta = a.material->mainTexture.get();
    const Image* tb = b.material->mainTexture.get();
    if (ta != tb) return std::less<const Image*>()(ta, tb);
    if (a.meshUid != b.meshUid) return a.meshUid < b.meshUid;
    return a.depth < b.depth;
  });
  // Blending depends on order, so far items come first and grouping by state is given up here.
  std::sort(blended.begin(), blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// Points the instance attributes of the bound mesh at instance `first` of the uploaded ones.
void PointInstances(size_t first) {
  // glDrawArraysInstanced always starts at instance 0, so a later run is reached by moving the
  // pointers. For first = 2 the models start at byte 232 and the colours at 232 + 100 = 332.
  auto at = [first](size_t offset) {
    return reinterpret_cast<void*>(first * sizeof(Instance) + offset);
  };
  const GLsizei stride = sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  // A matrix attribute takes one location per column, each with its own pointer.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceFirstAttrib + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kInstanceFirstAttrib + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
  glVertexAttribPointer(kInstanceFirstAttrib + 7, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, color)));
}

// Items drawn together: one mesh, variant, texture and texture placement.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
  // Model matrix and colour are left out because each instance carries its own. Two different
  // materials can share a draw if their variant, texture and placement agree.
  const Material& ma = *a.material;
  const Material& mb = *b.material;
  return a.meshUid == b.meshUid && a.variant == b.variant &&
         (&ma == &mb ||
          (ma.mainTexture == mb.mainTexture && ma.mainTextureScale == mb.mainTextureScale &&
           ma.mainTextureOffset == mb.mainTextureOffset));
}

// Each run of items that share a mesh and material look is one instanced draw (static props and
// the parts of every figure alike); the runs keep the items' order.
void DrawItems(const std::vector<DrawItem>& items) {
  if (items.empty()) return;
  auto& inst = s.instances;
  // The instances go in the items' order, so a run starting at item i also starts at instance i.
  // All are uploaded at once before the first draw.
  inst.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    std::memcpy(inst[i].model, glm::value_ptr(it.model), sizeof inst[i].model);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // which the model matrix itself would not.
    glm::mat3 nm = glm::inverseTranspose(glm::mat3(it.model));
    std::memcpy(inst[i].normal, glm::value_ptr(nm), sizeof inst[i].normal);
    const Color& c = it.color;
    inst[i].color[0] = c.r;
    inst[i].color[1] = c.g;
    inst[i].color[2] = c.b;
    inst[i].color[3] = c.a;
  }
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  // New storage each time: the draws already queued keep reading the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(Instance)),
               inst.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  GLuint lastTex = ~0u;
  int lastVariant = -1;
  gl::SurfaceProgram* p = nullptr;
  const Material* lastMaterial = nullptr;
  // Only neighbours are merged. The sort in Collect puts similar opaque items side by side;
  // blended ones merge only where depth order happens to allow it.
  for (size_t i = 0; i < items.size();) {
    size_t end = i + 1;
    while (end < items.size() && SameDraw(items[i], items[end])) ++end;
    const DrawItem& it = items[i];
    const Material& m = *it.material;
    gl::SurfaceVariant variant = VariantOf(m);
    if (variant.Index() != lastVariant) {
      p = UseSurface(variant);
      lastVariant = variant.Index();
      lastMaterial = nullptr;  // a program keeps its own uniforms
    }
    // If the program is unavailable the run is skipped, but i still moves past it, so the rest of
    // the list is drawn.
    if (p) {
      const GpuMesh& g = MeshFor(*it.mesh);
      glBindVertexArray(g.vao);
      PointInstances(i);
      if (variant.textured) {
        GLuint tex = TextureFor(m.mainTexture.get(), GL_REPEAT);
        if (tex != lastTex) {
          glBindTexture(GL_TEXTURE_2D, tex);
          lastTex = tex;
        }
        // Once per material: its texture placement.
        if (&m != lastMaterial)
          glUniform4f(p->uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                      m.mainTextureOffset.y);
      }
      lastMaterial = &m;
      GLsizei count = static_cast<GLsizei>(end - i);
      glDrawArraysInstanced(GL_TRIANGLES, 0, g.count, count);
      ++s.stats.drawCalls;
      s.stats.meshes += count;
      // Triangles in the mesh times instances: 36 vertices drawn 10 times count as 12 * 10 = 120.
      s.stats.triangles += g.count / 3 * count;
    }
    i = end;
  }
}

void DrawSky(const View& v, const Material& m) {
  auto& p = s.programs.Sky();
  glUseProgram(p.id);
  // Dropping the translation keeps the dome centred on the camera, so the sky turns with the view
  // but does not shift as the camera moves.
  Mat4 rot = v.view;
  rot[3] = Vec4(0, 0, 0, 1);
  Mat4 vp = v.proj * rot;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
  auto set3 = [](GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); };
  set3(p.top, m.GetColor("_TopColor"));
  set3(p.horizon, m.GetColor("_HorizonColor"));
  set3(p.bottom, m.GetColor("_BottomColor"));
  Color cloud = m.HasProperty("_CloudColor") ? m.GetColor("_CloudColor") : Color::Clear();
  glUniform4f(p.cloud, cloud.r, cloud.g, cloud.b, cloud.a);
  float e = m.HasProperty("_Exponent") ? m.GetFloat("_Exponent") : 0.6f;
  // The lower limit keeps a zero or negative exponent from a material out of the shader.
  glUniform1f(p.exponent, std::max(e, 0.01f));
  glUniform1f(p.rotation, m.GetFloat("_Rotation"));
  glUniform4f(p.tint, m.color.r, m.color.g, m.color.b, 1);
  glBindVertexArray(s.skyVao);
  glDrawElements(GL_TRIANGLES, s.skyIndices, GL_UNSIGNED_SHORT, nullptr);
  ++s.stats.drawCalls;
}

void PushQuad(std::vector<SpriteVertex>& out, const Vec3 c[4], const Vec2 uv[4],
              const uint8_t rgba0[4], const uint8_t rgba1[4]) {
  // c: 0-1 at the start colour, 2-3 at the end colour.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) {
    SpriteVertex v{c[i], uv[i], {}};
    std::memcpy(v.rgba, i < 2 ? rgba0 : rgba1, 4);
    out.push_back(v);
  }
}

void BuildLines(const View& v, std::vector<SpriteVertex>& out) {
  for (LineRenderer* lr : LineRenderer::All()) {
    if (!lr->isActiveAndEnabled()) continue;
    if (!(v.cullingMask & (1 << (lr->gameObject()->layer & 31)))) continue;
    std::vector<Vec3> pts = lr->WorldPositions();
    // Repeating the first point closes the loop with an ordinary segment. Two points are left
    // alone, since the way back would only cover the same line.
    if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) continue;
    // Running length from the first point, used to place width and colour by distance instead of
    // by point number. Points at 0, 1 and 4 along a line get t = 0, 0.25 and 1. A line of zero
    // length divides by 1 instead of 0.
    std::vector<float> along(pts.size(), 0);
    for (size_t i = 1; i < pts.size(); ++i)
      along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    float total = along.back() > 0 ? along.back() : 1;
    // Half-width offsets at each point, facing the camera.
    std::vector<Vec3> side(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      // The direction runs from the previous point to the next, so both segments at a joint share
      // one offset and meet without a gap. At the ends the point itself stands in for the missing
      // neighbour.
      Vec3 a = pts[i > 0 ? i - 1 : i], b = pts[i + 1 < pts.size() ? i + 1 : i];
      Vec3 dir = b - a;
      Vec3 toCam = v.camPos - pts[i];
      Vec3 sd = glm::cross(dir, toCam);
      float len = glm::length(sd);
      // The cross product vanishes when the line points straight at the camera or the points
      // coincide; a fixed up vector then avoids dividing by zero.
      sd = len > 1e-6f ? sd / len : Vec3(0, 1, 0);
      float t = along[i] / total;
      side[i] = sd * (lr->WidthAt(t) * 0.5f);
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      float t0 = along[i] / total, t1 = along[i + 1] / total;
      Color c0 = lr->ColorAt(t0), c1 = lr->ColorAt(t1);
      uint8_t a[4] = {ToByte(c0.r), ToByte(c0.g), ToByte(c0.b), ToByte(c0.a)};
      uint8_t b[4] = {ToByte(c1.r), ToByte(c1.g), ToByte(c1.b), ToByte(c1.a)};
      Vec3 q[4] = {pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1],
                   pts[i + 1] - side[i + 1]};
      // Lines are drawn with the white texture, so any fixed coordinate gives the same result.
      Vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
      PushQuad(out, q, uv, a, b);
    }
  }
}

void BuildParticles(const View& v, std::vector<SpriteVertex>& out) {
  // The camera's axes in world space let each particle be built as a square parallel to the
  // screen.
  Mat4 camToWorld = glm::inverse(v.view);
  Vec3 right = Vec3(camToWorld[0]), up = Vec3(camToWorld[1]);
  Vec3 forward = -Vec3(camToWorld[2]);
  struct P {
    float depth;
    const ParticleSystem::Particle* p;
  };
  // Particles of all systems are sorted in one list, so overlapping systems blend in the right
  // order. The entries point at the systems' own particles, which must not change until the quads
  // are built.
  std::vector<P> all;
  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (!ps->isActiveAndEnabled()) continue;
    if (!(v.cullingMask & (1 << (ps->gameObject()->layer & 31)))) continue;
    for (auto& p : ps->particles()) all.push_back({glm::dot(p.position - v.camPos, forward), &p});
  }
  std::sort(all.begin(), all.end(), [](const P& a, const P& b) { return a.depth > b.depth; });
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (auto& e : all) {
    // Particles level with or behind the camera are dropped before any vertices are made for them.
    if (e.depth <= 0) continue;
    const auto& p = *e.p;
    Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    Vec3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
    uint8_t c[4] = {ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), ToByte(p.color.a)};
    PushQuad(out, q, uv, c, c);
  }
}

// Needs the view's uniforms to be set. The vertex array and buffer are shared with every other
// sprite draw, so each call overwrites the last one's vertices from the start.
void DrawSprites(const std::vector<SpriteVertex>& verts, GLuint tex) {
  if (verts.empty() || !UseSprite()) return;
  glBindVertexArray(s.spriteVao);
  EnsureSpriteCapacity(verts.size());
  glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)),
                  verts.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  ++s.stats.drawCalls;
}

// Sets each piece of state outright, because the previous view or the UI leaves depth testing,
// depth writes, culling or blending changed.
void SetOpaqueState() {
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

// Depth is tested but not written: solid geometry still hides these draws, while they do not block
// one another. Flat quads such as lines and particles pass false so that both sides show.
void SetBlendState(bool cull) {
  glEnable(GL_BLEND);
  // Straight alpha; the destination keeps an opaque alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  if (cull)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
}

// Draws one camera's picture. The passes depend on this order: solid meshes fill the depth buffer,
// the sky takes what is left, and see-through things blend over both.
void DrawView(const View& v, Camera::ClearFlags flags, Color background, bool sky) {
  glViewport(v.x, v.y, v.w, v.h);
  // glClear ignores the viewport, so the scissor is what keeps one camera's clear from erasing
  // another's part of the screen.
  glEnable(GL_SCISSOR_TEST);
  glScissor(v.x, v.y, v.w, v.h);
  // The depth mask applies to clears as well. The previous view ends with depth writes off, and
  // the depth buffer would not be cleared without this line.
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1);
  if (flags == Camera::ClearFlags::Skybox || flags == Camera::ClearFlags::SolidColor)
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (flags == Camera::ClearFlags::Depth)
    glClear(GL_DEPTH_BUFFER_BIT);

  Lighting L = GatherLights(v);
  SetFrameUniforms(v, L);
  std::vector<DrawItem> opaque, blended;
  Collect(v, opaque, blended);

  SetOpaqueState();
  DrawItems(opaque);
  if (sky && flags == Camera::ClearFlags::Skybox) {
    // After the opaque pass: only uncovered pixels run the sky shader.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // No skybox, or one whose material is not a sky, falls back to the built-in sky, so DrawSky
    // always gets the properties it reads.
    const Material* m = RenderSettings::skybox ? RenderSettings::skybox.get() : s.defaultSky.get();
    DrawSky(v, m->shader == Material::Shader::Sky ? *m : *s.defaultSky);
  }
  // Also turns culling back on, which the sky pass switched off.
  SetBlendState(true);
  DrawItems(blended);

  SetBlendState(false);
  s.spriteScratch.clear();
  BuildLines(v, s.spriteScratch);
  DrawSprites(s.spriteScratch, s.white);
  s.spriteScratch.clear();
  BuildParticles(v, s.spriteScratch);
  DrawSprites(s.spriteScratch, TextureFor(s.softCircle.get(), GL_CLAMP_TO_EDGE));
}

// ---- UI

// Whether every texel of a texture is opaque (uploading it if needed).
bool TextureOpaque(const Image* img) {
  // A null or unusable image returns here, before its uid is read below.
  if (TextureFor(img, GL_CLAMP_TO_EDGE) == s.white) return true;
  auto it = s.textures.find(img->uid());
  return it != s.textures.end() && it->second.opaque;
}

void DrawUi(const DrawList2D& list) {
  if (list.quads.empty()) return;
  glViewport(0, 0, s.width, s.height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(s.uiVao);
  // One quad in the list adds at most one quad to the buffer, so the list's size is enough room.
  // Growing replaces the storage, so it has to happen before the upload.
  EnsureUiCapacity(list.quads.size());
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);

  auto& verts = s.uiScratch;
  verts.clear();
  // Runs of quads drawn with one texture, clip and blend state, in list order; a run of one
  // kind of quad gets that kind's program, a mixed run the one that reads each quad's kind.
  struct Batch {
    size_t first, count;
    const Image* tex;
    int mode;  // 0 solid, 1 texture, 2 texture alpha, 3 mixed
    bool blend;
    int sx, sy, sw, sh;
  };
  std::vector<Batch> batches;
  for (const Quad2D& q : list.quads) {
    // The clip is stored as left, top, right and bottom edges and cut to the screen; a quad with
    // nothing left is skipped.
    float x0 = std::max(q.clip.x, 0.0f), y0 = std::max(q.clip.y, 0.0f);
    float x1 = std::min(q.clip.z, static_cast<float>(s.width));
    float y1 = std::min(q.clip.w, static_cast<float>(s.height));
    if (x1 <= x0 || y1 <= y0) continue;
    uint8_t rgba[4][4];
    bool visible = false, solidAlpha = true;
    for (int i = 0; i < 4; ++i) {
      const Color& c = q.colors[i];
      rgba[i][0] = ToByte(c.r);
      rgba[i][1] = ToByte(c.g);
      rgba[i][2] = ToByte(c.b);
      rgba[i][3] = ToByte(c.a);
      visible = visible || rgba[i][3] > 0;
      solidAlpha = solidAlpha && rgba[i][3] == 255;
    }
    // Nothing of a wholly transparent quad reaches the screen.
    if (!visible) continue;
    // Rounding outwards keeps partly covered pixels: a clip from 10.3 to 20.2 becomes start 10 and
    // width 11.
    int sx = static_cast<int>(std::floor(x0)), sy = static_cast<int>(std::floor(y0));
    int sw = static_cast<int>(std::ceil(x1)) - sx, sh = static_cast<int>(std::ceil(y1)) - sy;
    // A texture that does not load draws as white: the colour alone.
    bool textured = q.texture && TextureFor(q.texture, GL_CLAMP_TO_EDGE) != s.white;
    int mode = !textured ? 0 : (q.alphaMask ? 2 : 1);
    const Image* tex = textured ? q.texture : nullptr;
    // Opaque panels and pictures overwrite what is under them: no blending.
    bool blend = !solidAlpha || mode == 2 || (mode == 1 && !TextureOpaque(tex));
    Batch* b = batches.empty() ? nullptr : &batches.back();
    // Only the latest batch can take the quad, which keeps the painting order. A solid quad needs
    // no texture, so it fits beside any, and a batch begun with solid quads can adopt the first
    // texture that follows.
    bool fits = b && b->sx == sx && b->sy == sy && b->sw == sw && b->sh == sh &&
                (!tex || !b->tex || b->tex == tex) && b->blend == blend;
    if (!fits) {
      batches.push_back({verts.size() / 4, 0, tex, mode, blend, sx, sy, sw, sh});
      b = &batches.back();
    } else {
      if (tex && !b->tex) b->tex = tex;
      if (b->mode != mode) b->mode = 3;
    }
    for (int i = 0; i < 4; ++i) {
      // The mode goes into each vertex so that the mixed program can tell the quads of one batch
      // apart.
      UiVertex v{q.corners[i], q.uvs[i], {}, static_cast<float>(mode)};
      std::memcpy(v.rgba, rgba[i], 4);
      verts.push_back(v);
    }
    ++b->count;
  }
  if (verts.empty()) return;
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)),
                  verts.data());
  // Neither value matches a real mode or blend setting, so the first batch sets both, whatever the
  // 3D passes left behind.
  int lastMode = -1, lastBlend = -1;
  for (const Batch& b : batches) {
    if (b.mode != lastMode) {
      const gl::UiProgram& p = s.programs.Ui(b.mode);
      glUseProgram(p.id);
      glUniform2f(p.screen, static_cast<float>(s.width), static_cast<float>(s.height));
      lastMode = b.mode;
    }
    if (static_cast<int>(b.blend) != lastBlend) {
      if (b.blend)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
      lastBlend = b.blend;
    }
    glScissor(b.sx, b.sy, b.sw, b.sh);
    if (b.tex) glBindTexture(GL_TEXTURE_2D, TextureFor(b.tex, GL_CLAMP_TO_EDGE));
    // The offset is in bytes into the shared index buffer: a batch starting at quad 3 begins at 3
    // * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(b.first * 6 * sizeof(uint32_t)));
    ++s.stats.drawCalls;
  }
  s.stats.uiQuads += static_cast<int>(verts.size() / 4);
}

// Rounds the rectangle's edges rather than its width, so cameras side by side meet without a gap
// or overlap. On a screen 101 wide, two halves split at 50.5, which rounds to 51, giving widths of
// 51 and 50.
View MakeView(const Camera& cam) {
  View v;
  Vec4 r = cam.rect;
  int x0 = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * s.width));
  int y0 = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * s.height));
  int x1 = static_cast<int>(std::lround(std::clamp(r.x + r.z, 0.0f, 1.0f) * s.width));
  int y1 = static_cast<int>(std::lround(std::clamp(r.y + r.w, 0.0f, 1.0f) * s.height));
  v.x = x0;
  v.y = y0;
  v.w = x1 - x0;
  v.h = y1 - y0;
  v.view = cam.worldToCameraMatrix();
  // An empty view uses aspect 1 to avoid dividing by zero; Render then skips it.
  v.proj = cam.ProjectionMatrix(v.h > 0 ? static_cast<float>(v.w) / v.h : 1.0f);
  v.viewProj = v.proj * v.view;
  v.camPos = cam.transform().position();
  v.cullingMask = cam.cullingMask;
  return v;
}

// GL ignores the name 0 when deleting, so this also works after an InitGl that stopped halfway.
// The names stay in the state object, so ResetState has to follow.
void ReleaseGl() {
  for (auto& [k, t] : s.textures) glDeleteTextures(1, &t.tex);
  for (auto& [k, m] : s.meshes) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  s.programs.Release();
  GLuint bufs[] = {s.spriteVbo, s.uiVbo, s.uiIbo, s.instanceVbo};
  glDeleteBuffers(4, bufs);
  GLuint vaos[] = {s.skyVao, s.spriteVao, s.uiVao};
  glDeleteVertexArrays(3, vaos);
  GLuint skyBufs[] = {s.skyVbo, s.skyIbo};
  glDeleteBuffers(2, skyBufs);
  if (s.white) glDeleteTextures(1, &s.white);
  if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
  GLuint rbs[] = {s.colorRb, s.depthRb};
  glDeleteRenderbuffers(2, rbs);
}

// Everything but the UI source, which outlives contexts.
void ResetState() {
  auto ui = std::move(s.uiSource);
  s = State{};
  s.uiSource = std::move(ui);
}

bool InitGl(int w, int h) {
  // Needs a current context, and the kind already set because AllocateFramebuffer reads it. On
  // failure it frees what it made but leaves resetting the state to the caller.
  s.es = !epoxy_is_desktop_gl();
  int version = epoxy_gl_version();
  const char* dev = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  s.device = dev ? dev : "?";
  // Versions are major times ten plus minor, so 33 is 3.3 and 30 is ES 3.0. Nothing has been
  // created yet, so there is nothing to release here.
  if ((s.es && version < 30) || (!s.es && version < 33)) {
    Log::Error("GL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " on " +
               s.device + " is too old (need 3.3, or ES 3.0)");
    return false;
  }
  s.width = std::max(w, 1);
  s.height = std::max(h, 1);
  if (!s.programs.Build(s.es) || !CreateBuffers() || !AllocateFramebuffer(s.width, s.height)) {
    ReleaseGl();
    return false;
  }
  glFrontFace(GL_CW);  // Y up, +Z forward, +X right: outward faces wind clockwise on screen
  s.ready = true;
  Log::Info("Renderer: " + s.device + ", " + std::to_string(s.width) + "x" +
            std::to_string(s.height));
  return true;
}

}  // namespace

bool Renderer::CreateHeadless(int width, int height) {
  return CreateHeadless(width, height, ContextKind::None);
}

bool Renderer::CreateHeadless(int width, int height, ContextKind only) {
  // Any earlier context goes first, since there is only one state object.
  Shutdown();
  std::string error;
  ContextKind k = gl::CreateOffscreenContext(only, error);
  if (k == ContextKind::None) {
    Log::Error("No GL context for headless rendering: " + error);
    return false;
  }
  s.kind = k;
  if (!InitGl(width, height)) {
    gl::DestroyOffscreenContext();
    ResetState();
    return false;
  }
  // Compiles the programs now, so that the first real frame does not pay for it.
  Warmup();
  InputInjector::SetScreenSize(size());
  return true;
}

bool Renderer::AttachCurrentContext(int width, int height) {
  // The context belongs to the caller: it has to be current already, and it is not destroyed on
  // failure or in Shutdown. Warming up is left to the second Render call.
  Shutdown();
  s.kind = ContextKind::Window;
  if (!InitGl(width, height)) {
    ResetState();
    return false;
  }
  return true;
}

void Renderer::Shutdown() {
  if (s.kind == ContextKind::None) return;
  // GL objects have to be deleted while their context still exists, so this comes before the
  // context is destroyed.
  if (s.ready) ReleaseGl();
  // Read before ResetState, which sets the kind back to None.
  bool offscreen = s.kind != ContextKind::Window;
  ResetState();
  if (offscreen) gl::DestroyOffscreenContext();
}

bool Renderer::IsReady() { return s.ready; }
Renderer::ContextKind Renderer::contextKind() { return s.kind; }
const std::string& Renderer::deviceName() { return s.device; }
Vec2 Renderer::size() { return {static_cast<float>(s.width), static_cast<float>(s.height)}; }

void Renderer::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Returns early for an unchanged size, so calling this every frame does not reallocate the
  // framebuffer.
  if (!s.ready || (width == s.width && height == s.height)) return;
  s.width = width;
  s.height = height;
  AllocateFramebuffer(width, height);
}

void Renderer::Render() {
  if (!s.ready) return;
  // A window shows its first frame (the loading screen) before anything else is compiled;
  // the rest is warmed up behind the second one.
  if (s.kind == ContextKind::Window && s.frame == 1) Warmup();
  // Counted before drawing, so everything used below is stamped with the new frame number that
  // EvictUnused measures age against.
  ++s.frame;
  s.stats = RenderStats{};
  // Offscreen there is no window to report a size, so input is told the render size whenever the
  // two differ.
  if (s.kind != ContextKind::Window && Input::screenSize() != size())
    InputInjector::SetScreenSize(size());
  BindTarget();
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  auto cams = Camera::allCameras();
  // Without a camera nothing else would clear the target, and the UI would be drawn over the last
  // frame.
  if (cams.empty()) {
    glViewport(0, 0, s.width, s.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cams) {
    View v = MakeView(*c);
    if (v.w <= 0 || v.h <= 0) continue;
    DrawView(v, c->clearFlags, c->backgroundColor, true);
  }
  if (const DrawList2D* ui = uiDrawList()) DrawUi(*ui);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  if (s.frame % 60 == 0) EvictUnused();
}

void Renderer::Warmup() {
  if (!s.ready) return;
  // A small frame touching every program, texture mode and blend state.
  BindTarget();
  View v;
  v.w = s.width;
  v.h = s.height;
  v.camPos = Vec3(0, 0, -3);
  v.view = glm::lookAt(v.camPos, Vec3(0), Vec3(0, 1, 0));
  v.proj = glm::perspective(glm::radians(60.0f), static_cast<float>(v.w) / v.h, 0.3f, 100.0f);
  v.viewProj = v.proj * v.view;
  glViewport(0, 0, v.w, v.h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, v.w, v.h);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  auto checker = GenerateTexture("Checker");
  Material lit(Material::Shader::Lit), unlit(Material::Shader::Unlit), glass(Material::Shader::Lit);
  Material litTex(Material::Shader::Lit), unlitTex(Material::Shader::Unlit);
  litTex.mainTexture = unlitTex.mainTexture = checker;
  glass.color.a = 0.5f;
  auto cube = Mesh::GetPrimitive(Mesh::Primitive::Cube);
  Mat4 small = glm::scale(Mat4(1), Vec3(0.01f));
  auto item = [&](Material& m) { return DrawItem{cube.get(), cube->uid(), &m, small, m.color, 1}; };
  // Each surface and sprite variant this scene's fog and the shipped scenes' linear fog use
  // (point-light variants are built when a point light first shows).
  int current = static_cast<int>(FogVector().x + 0.5f);
  std::vector<int> fogs = {current};
  for (int f : {0, 1})
    if (f != current) fogs.push_back(f);
  for (int fog : fogs) {
    SetFrameUniforms(v, Lighting{});
    // Overwriting the fog after SetFrameUniforms works because programs read it only when first
    // used for this view, which happens in the draws below.
    frameU.fog = Vec4(static_cast<float>(fog), 0.01f, 0, 100);
    std::vector<DrawItem> items = {item(lit), item(unlit), item(litTex), item(unlitTex)};
    SetOpaqueState();
    DrawItems(items);
    SetBlendState(true);
    items = {item(glass)};
    DrawItems(items);
    SetBlendState(false);
    s.spriteScratch.clear();
    Vec3 q[4] = {{0, 0, 0}, {0.01f, 0, 0}, {0.01f, 0.01f, 0}, {0, 0.01f, 0}};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint8_t c[4] = {255, 255, 255, 128};
    PushQuad(s.spriteScratch, q, uv, c, c);
    DrawSprites(s.spriteScratch, s.white);
    DrawSprites(s.spriteScratch, TextureFor(s.softCircle.get(), GL_CLAMP_TO_EDGE));
  }
  SetFrameUniforms(v, Lighting{});
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  DrawSky(v, *s.defaultSky);
  // Interface quads of each kind, opaque and see-through.
  DrawList2D ui;
  for (int i = 0; i < 7; ++i) {
    Quad2D quad;
    quad.corners[0] = {0, 0};
    quad.corners[1] = {2, 0};
    quad.corners[2] = {2, 2};
    quad.corners[3] = {0, 2};
    for (auto& k : quad.colors) k = Color(1, 1, 1, i % 2 ? 0.5f : 1.0f);
    // Quads 0 and 1 are solid, 2 and 3 textured, 4 a mask, 5 solid and 6 a mask. Quads 3 to 6 all
    // blend and share the checker or need no texture, so together they can form a mixed batch.
    quad.texture = i >= 2 && i != 5 ? checker.get() : nullptr;
    quad.alphaMask = i == 4 || i == 6;
    // Each alone (its own program), then a mixed run.
    if (i < 5) {
      DrawList2D one;
      one.quads.push_back(quad);
      DrawUi(one);
    }
    ui.quads.push_back(quad);
  }
  DrawUi(ui);
  // Waits for the GPU, so the cost is paid here and not in the next frame.
  glFinish();
  // The warm-up frame is not a picture anyone should see.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The checker serves only this warm-up, so its texture is deleted now instead of waiting in the
  // cache for EvictUnused.
  if (auto it = s.textures.find(checker->uid()); it != s.textures.end()) {
    glDeleteTextures(1, &it->second.tex);
    s.textures.erase(it);
  }
  // Keeps the warm-up's draws and uploads out of the reported counts.
  s.stats = RenderStats{};
}

void Renderer::Finish() {
  if (s.ready) glFinish();
}

// Returns an empty image when the renderer is not ready. GL delivers the rows from the bottom up.
// For a window it reads the back buffer, so it has to be called before the buffers are swapped.
Image Renderer::ReadPixels() {
  Image img;
  if (!s.ready) return img;
  img.Resize(s.width, s.height);
  if (s.kind == ContextKind::Window) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  return img;
}

// Keeps only the pointer, so the list has to outlive its use or be replaced with null first. It
// takes the place of a source set through SetUiSource.
void Renderer::SetUiDrawList(const DrawList2D* list) {
  if (list)
    s.uiSource = [list] { return list; };
  else
    s.uiSource = nullptr;
}
void Renderer::SetUiSource(std::function<const DrawList2D*()> source) {
  s.uiSource = std::move(source);
}
// Calls the source anew each time, so Render gets whatever list it offers for that frame; without
// a source no UI is drawn.
const DrawList2D* Renderer::uiDrawList() { return s.uiSource ? s.uiSource() : nullptr; }
const RenderStats& Renderer::stats() { return s.stats; }
int Renderer::cachedTextureCount() { return static_cast<int>(s.textures.size()); }
int Renderer::cachedMeshCount() { return static_cast<int>(s.meshes.size()); }

}  // namespace engine
