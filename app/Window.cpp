#include "engine/render/Window.h"

#include "app/Runner.h"
#include "app/StartupProbe.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "game/save/PlayerOptions.h"

namespace app {

long long RunWindowed(const Options& o) {
  using namespace engine;
  if (!Window::Open(o.width, o.height)) {
    Log::Warning("No display for a window; running headless");
    return RunHeadless(o);
  }
  Audio::Init(AudioBackendKind::Sdl);
  // With a window there is a browser to open pages in.
  Platform::SetWebOpener(std::make_unique<SdlWebOpener>());
  if (game::PlayerOptions::Fullscreen()) Window::SetFullscreen(true);
  long long n = 0;
  while (Window::PumpEvents() && !Application::IsQuitRequested() &&
         (o.frames == 0 || n < o.frames)) {
    Engine::Frame(Window::deltaSeconds());
    ++n;
    Window::Present();
    StartupProbe::FrameDone(true);
  }
  if (!o.screenshotFile.empty()) Screenshot::Write(o.screenshotFile);
  // F11 switches too: the window's last state is the one the next start opens in.
  game::PlayerOptions::SetFullscreen(Window::IsFullscreen());
  Audio::Shutdown();
  Window::Close();
  return n;
}

}  // namespace app
