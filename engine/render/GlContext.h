#pragma once
// Internal: GL contexts the renderer makes for itself when there is no window.
#include <string>

#include "engine/render/Renderer.h"

namespace engine::gl {

// Makes an offscreen context current. prefer None tries EGL surfaceless, then SDL offscreen.
// Returns the kind made (None on failure, with why in error).
Renderer::ContextKind CreateOffscreenContext(Renderer::ContextKind prefer, std::string& error);
// Releases the context made above (no-op for a window's context).
void DestroyOffscreenContext();
// Under AddressSanitizer: keeps the loaded GL libraries loaded for good (call with a context).
// Unloaded, the memory their statics held reads as leaks at exit (a new context loads them again).
// No-op otherwise.
void PinGlLibraries();

}  // namespace engine::gl
