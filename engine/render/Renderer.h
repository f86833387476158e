#pragma once
// The GL backend (OpenGL ES 3.0 subset; desktop GL 3.3 core here). One renderer serves the
// window and headless runs: it draws every camera's view (sky, meshes, lines, particles), then
// the UI draw list, into the window's framebuffer or an offscreen one.
//
// Nothing here needs a GPU until a context exists: Boot() never creates one. The app (or a test)
// calls CreateHeadless() or opens a Window; from then on the Render phase draws each frame.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int meshes = 0;     // mesh renderers drawn (after culling)
  int triangles = 0;  // 3D triangles submitted
  int uiQuads = 0;
  int textureUploads = 0;  // this frame
};

class Renderer {
 public:
  enum class ContextKind { None, EglSurfaceless, SdlOffscreen, Window };

  // An offscreen GL context with no window system (EGL surfaceless on Mesa; SDL's offscreen
  // video driver if that fails) drawing into a width x height framebuffer. Also sets the input
  // screen size. False (with a log line) if no context can be made.
  static bool CreateHeadless(int width, int height);
  // The same with one kind of context only (EglSurfaceless or SdlOffscreen); None tries both.
  static bool CreateHeadless(int width, int height, ContextKind only);
  // Takes the GL context current on this thread (the window's) and draws to its default
  // framebuffer. Used by Window.
  static bool AttachCurrentContext(int width, int height);
  // Frees GL objects and any context this renderer created.
  static void Shutdown();
  static bool IsReady();
  static ContextKind contextKind();
  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  static const std::string& deviceName();

  // Target size in pixels (the offscreen framebuffer is reallocated).
  static void Resize(int width, int height);
  static Vec2 size();

  // Draws one frame now from the current scene state.
  static void Render();
  // When true (default) the engine's Render phase calls Render() every frame.
  static inline bool autoRender = true;
  // Draws every shader and blend state once so the driver compiles them now (while loading)
  // rather than in a frame of play. Done by CreateHeadless, and for a window right after its
  // first frame, so that the first picture is not held up by it.
  static void Warmup();
  // Waits until the GPU has finished everything drawn so far (benchmarks).
  static void Finish();
  // The last frame's pixels, RGBA8, row 0 at the bottom.
  static Image ReadPixels();

  // The UI's list, drawn after the 3D views; null for none. Not owned.
  static void SetUiDrawList(const DrawList2D* list);
  // Or a function asked for the list at each draw (so a UI that builds on demand is never a
  // frame behind); null for none.
  static void SetUiSource(std::function<const DrawList2D*()> source);
  // The list the next draw would use.
  static const DrawList2D* uiDrawList();

  static const RenderStats& stats();
  // Textures and meshes held on the GPU (for tests of the caches).
  static int cachedTextureCount();
  static int cachedMeshCount();
};

}  // namespace engine
