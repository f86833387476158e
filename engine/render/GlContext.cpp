/*
 * Makes an OpenGL 3.3 core context current without a visible window, through EGL with no surface
 * or through a hidden window on SDL's offscreen driver. One static record holds whatever was made,
 * so there is at most one such context at a time. Creating first releases the previous one, then
 * tries the allowed routes in turn and collects their errors.
 */
#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <link.h>

#include <cstring>

namespace engine::gl {
namespace {

// The defaults mean "not held". Each handle is tracked by itself, so a half-finished SDL start-up
// can be released too.
struct Offscreen {
  Renderer::ContextKind kind = Renderer::ContextKind::None;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool videoInited = false;
};
Offscreen g;

// Matches whole names only: a search for EGL_KHR_image skips EGL_KHR_image_base, because the
// character after the match is neither a space nor the end, and goes on looking.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
  return false;
}

std::string EglError(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%x)", what, eglGetError());
  return buf;
}

bool CreateEgl(std::string& error) {
  // Without a display this asks for the client extensions, the ones that tell which platforms can
  // be opened.
  const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(ext, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform";
    return false;
  }
  EGLDisplay d =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) {
    error = EglError("eglGetPlatformDisplayEXT");
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) {
    error = EglError("eglInitialize");
    return false;
  }
  // The message is built before eglTerminate, because eglGetError reports on the latest EGL call
  // only.
  auto fail = [&](const char* what) {
    error = EglError(what);
    eglTerminate(d);
    return false;
  };
  // EGL starts out bound to OpenGL ES, so desktop GL has to be chosen before the context is
  // created.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("eglBindAPI");
  // A surface type of 0 asks for no surface support; left out, it defaults to window support,
  // which a config here need not have.
  const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  bool noConfig = HasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_no_config_context");
  if (!eglChooseConfig(d, configAttrs, &config, 1, &count) || count < 1) {
    if (!noConfig) return fail("eglChooseConfig");
    config = EGL_NO_CONFIG_KHR;
  }
  const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                             3,
                             EGL_CONTEXT_MINOR_VERSION,
                             3,
                             EGL_CONTEXT_OPENGL_PROFILE_MASK,
                             EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                             EGL_NONE};
  EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttrs);
  if (c == EGL_NO_CONTEXT) return fail("eglCreateContext (GL 3.3 core)");
  // With no surface there is no default framebuffer to draw to; rendering has to go to framebuffer
  // objects.
  if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
    eglDestroyContext(d, c);
    return fail("eglMakeCurrent (surfaceless)");
  }
  g.display = d;
  g.context = c;
  return true;
}

bool CreateSdl(std::string& error) {
  // The driver is chosen when video starts, so the offscreen hint would have no effect on a
  // running subsystem.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    error = "SDL video is already in use (a window is open)";
    return false;
  }
  // Only for this start-up: a later window should pick the real driver.
  const char* old = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // Copied, because setting the hint can free the string SDL returned.
  std::string saved = old ? old : "";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, old ? saved.c_str() : nullptr);
  if (rc != 0) {
    error = std::string("SDL offscreen video: ") + SDL_GetError();
    return false;
  }
  g.videoInited = true;
  // These have to be set before the window is created, as they affect its pixel format and
  // context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  g.window = SDL_CreateWindow("Ironpost", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (g.window) g.sdlContext = SDL_GL_CreateContext(g.window);
  if (!g.sdlContext || SDL_GL_MakeCurrent(g.window, g.sdlContext) != 0) {
    // Read before the clean-up, whose own SDL calls could replace the message.
    error = std::string("SDL offscreen GL context: ") + SDL_GetError();
    DestroyOffscreenContext();
    return false;
  }
  return true;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define IRONPOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IRONPOST_ASAN 1
#endif
#endif

void PinGlLibraries() {
#if IRONPOST_ASAN
  // Whatever GL pieces are loaded now (driver, dispatch, LLVM) stay loaded.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads nothing
        // new; it only lets RTLD_NODELETE be added to a library already present.
        const char* n = info->dlpi_name;
        if (n && *n &&
            (std::strstr(n, "_dri.so") || std::strstr(n, "libGL") || std::strstr(n, "libEGL") ||
             std::strstr(n, "glapi") || std::strstr(n, "libLLVM") || std::strstr(n, "gallium")))
          dlopen(n, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

Renderer::ContextKind CreateOffscreenContext(Renderer::ContextKind prefer, std::string& error) {
  using K = Renderer::ContextKind;
  // Also shuts down SDL video left from an earlier offscreen context, which CreateSdl would
  // otherwise refuse as in use.
  DestroyOffscreenContext();
  std::string eglErr, sdlErr;
  // A preference for one kind rules the other out; with None, SDL is tried only after EGL fails.
  if (prefer != K::SdlOffscreen && CreateEgl(eglErr))
    g.kind = K::EglSurfaceless;
  else if (prefer != K::EglSurfaceless && CreateSdl(sdlErr))
    g.kind = K::SdlOffscreen;
  if (g.kind != K::None) {
    PinGlLibraries();
    return g.kind;
  }
  error.clear();
  if (!eglErr.empty()) error += "EGL surfaceless: " + eglErr;
  if (!sdlErr.empty()) error += (error.empty() ? "" : "; ") + sdlErr;
  return K::None;
}

// Releases in reverse order of creation: context, then display or window, then the video
// subsystem. Resetting the record makes a second call do nothing.
void DestroyOffscreenContext() {
  if (g.context != EGL_NO_CONTEXT) {
    eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(g.display, g.context);
  }
  if (g.display != EGL_NO_DISPLAY) eglTerminate(g.display);
  if (g.sdlContext) SDL_GL_DeleteContext(g.sdlContext);
  if (g.window) SDL_DestroyWindow(g.window);
  if (g.videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g = Offscreen{};
}

}  // namespace engine::gl
