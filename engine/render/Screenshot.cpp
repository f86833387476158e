/*
 * Draws a fresh frame through the renderer, reads it back, and optionally saves it as a PNG,
 * logging the outcome.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"

namespace engine {

Image Screenshot::Capture() {
  if (!Renderer::IsReady()) return {};
  // ReadPixels() returns the last frame drawn, so without this the picture could be stale.
  Renderer::Render();
  return Renderer::ReadPixels();
}

bool Screenshot::Write(const std::string& path) {
  // Checked before Capture(), whose empty image would not say why it failed.
  if (!Renderer::IsReady()) {
    Log::Error("Screenshot " + path + ": no GL context (the renderer was never started)");
    return false;
  }
  Image img = Capture();
  if (!WritePng(path, img)) {
    Log::Error("Screenshot " + path + ": cannot write the file");
    return false;
  }
  Log::Info("Screenshot " + path + " (" + std::to_string(img.width) + "x" +
            std::to_string(img.height) + ")");
  return true;
}

}  // namespace engine
