#pragma once
// Loads the GL driver's shared objects on a thread of their own while the start-up's other work
// (settings, content, the entry scene) goes on, so that the window's context, the first
// picture's critical path, finds them loaded. Mesa's software driver links LLVM: loading and
// relocating it takes tens of milliseconds. Harmless where the files are elsewhere or missing:
// the window or context then loads the driver as usual. Nothing waits for it: the loader takes
// one dlopen at a time, so a context made meanwhile finds the driver loaded or loads it itself.
namespace engine::gl {

// Starts the loading (once; later calls do nothing).
void PreloadDriverAsync();
// Waits for it to finish (at exit at the latest).
void WaitForDriverPreload();

}  // namespace engine::gl
