#pragma once
// The desktop window (SDL2) with its GL context. Input goes to InputInjector as pixels with the
// origin bottom-left; focus changes go to Engine::SendApplicationFocus; F11 toggles fullscreen.
// The app's loop:
//   if (Window::Open(1280, 720)) {
//     while (Window::PumpEvents() && !Application::IsQuitRequested()) {
//       Engine::Frame(Window::deltaSeconds());   // the Render phase draws into the window
//       Window::Present();                       // shows it, then waits out the frame time
//     }
//     Window::Close();
//   }
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Window {
 public:
  // Opens a resizable window with a GL 3.3 core context and starts the renderer on it. False
  // (with a log line) if there is no display: SDL's offscreen and dummy drivers count only when
  // SDL_VIDEODRIVER asks for them.
  static bool Open(int width, int height, const std::string& title = "Ironpost");
  static bool IsOpen();
  // Handles every pending event; false once the user asked to quit (window closed).
  static bool PumpEvents();
  // Shows the drawn frame, then sleeps out the rest of 1 / Time::targetFrameRate.
  static void Present();
  // Real seconds between the last two Present calls (1/60 before the first).
  static float deltaSeconds();
  // Drawable size in pixels.
  static Vec2 size();
  static bool IsFullscreen();
  static void SetFullscreen(bool on);
  static void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  // Stops the renderer and closes the window.
  static void Close();
};

}  // namespace engine
