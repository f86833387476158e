#pragma once
// Loads the GL driver's shared objects on a thread of their own while the start-up's other work
// (settings, content, the entry scene) goes on, so that the window's context, the first
// picture's critical path, finds them loaded. Mesa's software driver links LLVM: loading and
// relocating it takes tens of milliseconds. Harmless where the files are elsewhere or missing:
// the window or context then loads the driver as usual.
namespace engine::gl {

// Starts the loading (once; later calls do nothing).
void PreloadDriverAsync();
// Waits for it to finish; called before a context is made, and at exit.
void WaitForDriverPreload();

}  // namespace engine::gl
