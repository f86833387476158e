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
  bool draw = !o.screenshotFile.empty();
  if (draw) {
    if (Renderer::CreateHeadless(o.width, o.height))
      Renderer::autoRender = false;  // only the captured frame is drawn
    else
      Log::Error("No headless GL context: the screenshot cannot be taken");
  }
  long long n = 0;
  while (!Application::IsQuitRequested() && (o.frames == 0 || n < o.frames)) {
    Engine::Frame(1.0f / 60.0f);
    ++n;
    StartupProbe::FrameDone(false);
  }
  if (draw && Renderer::IsReady()) {
    Screenshot::Write(o.screenshotFile);
    Renderer::Shutdown();
  }
  return n;
}

}  // namespace app
