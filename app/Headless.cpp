#include "app/Runner.h"
#include "app/StartupProbe.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace app {

long long RunHeadless(const Options& o) {
  using namespace engine;
  // Pixels only when asked for: bots and tests run without GL.
  bool draw = !o.screenshotFile.empty() || o.gl;
  if (draw) {
    if (Renderer::CreateHeadless(o.width, o.height))
      Renderer::autoRender = o.gl;  // else only the captured frame is drawn
    else
      Log::Error("No headless GL context: nothing can be drawn");
  }
  long long n = 0;
  while (!Application::IsQuitRequested() && (o.frames == 0 || n < o.frames)) {
    Engine::Frame(1.0f / 60.0f);
    // Each drawn frame is finished before the next, as a window's present would have it: the
    // driver would otherwise queue frames nobody waits for and fall behind.
    if (o.gl && Renderer::IsReady()) Renderer::Finish();
    ++n;
    StartupProbe::FrameDone(false);
  }
  if (draw && Renderer::IsReady()) {
    if (!o.screenshotFile.empty()) Screenshot::Write(o.screenshotFile);
    Renderer::Shutdown();
  }
  return n;
}

}  // namespace app
