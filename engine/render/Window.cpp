/*
 * Owns the SDL window and GL context and turns SDL events into calls on InputInjector and Engine.
 * The state sits in one file-wide WindowState that Open fills and Close resets. PumpEvents drains
 * the queue through HandleEvent, which converts positions with the drawable size that RefreshSize
 * keeps current. Present swaps the buffers, waits for the target rate and measures the frame time
 * that deltaSeconds returns. Without an open window, PumpEvents, Present and SetFullscreen return
 * early.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The default values describe a closed window, so assigning a fresh WindowState is a full reset.
struct WindowState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool video = false;  // SDL video subsystem started here
  bool fullscreen = false;
  bool quit = false;
  bool leftDown = false;
  // lastPresent and deadline are SDL performance counter ticks, not milliseconds.
  Uint64 lastPresent = 0;
  Uint64 deadline = 0;
  float delta = 1.0f / 60.0f;
  int drawW = 1, drawH = 1;
  std::map<SDL_FingerID, int> fingers;  // SDL's ids to small ones
};
WindowState w;

void RefreshSize() {
  SDL_GL_GetDrawableSize(w.window, &w.drawW, &w.drawH);
  w.drawW = std::max(w.drawW, 1);
  w.drawH = std::max(w.drawH, 1);
  Renderer::Resize(w.drawW, w.drawH);
  InputInjector::SetScreenSize(Window::size());
}

// Window coordinates (top-left origin, points) to pixels with the origin bottom-left.
Vec2 MousePixels(int x, int y) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(w.window, &ww, &wh);
  float sx = static_cast<float>(w.drawW) / std::max(ww, 1);
  float sy = static_cast<float>(w.drawH) / std::max(wh, 1);
  // Half a point is added to aim at the centre of the point. With an 800x600 window and a
  // 1600x1200 drawable, the mouse at (0, 0) gives (1, 1199).
  return {(x + 0.5f) * sx, w.drawH - (y + 0.5f) * sy};
}

// Touch coordinates are 0..1 across the window, y down.
Vec2 FingerPixels(float x, float y) { return {x * w.drawW, (1 - y) * w.drawH}; }

// Gives a finger the smallest number not in use, so a new touch reuses the number of a lifted one:
// with 0 and 1 down, lifting 0 makes the next finger 0 again. Without create, an unknown finger
// returns -1.
int FingerId(SDL_FingerID id, bool create) {
  auto it = w.fingers.find(id);
  if (it != w.fingers.end()) return it->second;
  if (!create) return -1;
  std::set<int> used;
  for (auto& [k, v] : w.fingers) used.insert(v);
  int n = 0;
  while (used.count(n)) ++n;
  w.fingers[id] = n;
  return n;
}

// Leaves out unset when it returns false, so callers must test the result before using the key.
bool MapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out = Key::Escape;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = Key::Enter;
      return true;
    case SDLK_F11:
      out = Key::F11;
      return true;
    case SDLK_LEFT:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
      out = Key::Right;
      return true;
    case SDLK_UP:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
      out = Key::Down;
      return true;
    default:
      return false;
  }
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      RefreshSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Engine::SendApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A held button would never see its release.
      if (w.leftDown) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        InputInjector::PointerUp(MousePixels(x, y));
        w.leftDown = false;
      }
      Engine::SendApplicationFocus(false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      w.quit = true;
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      w.quit = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      break;
    case SDL_APP_DIDENTERBACKGROUND:
      Engine::SendApplicationPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Engine::SendApplicationPause(false);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      w.leftDown = true;
      InputInjector::PointerDown(MousePixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      w.leftDown = false;
      InputInjector::PointerUp(MousePixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      InputInjector::PointerMove(MousePixels(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL reports flipped scrolling with the signs reversed; multiplying by -1 brings it back to
      // the usual direction.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputInjector::Scroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) * sign);
      break;
    }
    case SDL_FINGERDOWN:
      InputInjector::TouchDown(FingerId(e.tfinger.fingerId, true),
                               FingerPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION: {
      // Motion does not create an entry, so a finger whose press was not seen is ignored.
      int id = FingerId(e.tfinger.fingerId, false);
      if (id >= 0) InputInjector::TouchMove(id, FingerPixels(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id < 0) break;
      InputInjector::TouchUp(id, FingerPixels(e.tfinger.x, e.tfinger.y));
      // Erased after TouchUp has used the number, which is then free for the next finger.
      w.fingers.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN: {
      // Auto-repeat would otherwise send KeyDown again while the key is held, and F11 would keep
      // flipping fullscreen.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) Window::ToggleFullscreen();
      Key k;
      if (MapKey(e.key.keysym.sym, k)) InputInjector::KeyDown(k);
      break;
    }
    case SDL_KEYUP: {
      Key k;
      if (MapKey(e.key.keysym.sym, k)) InputInjector::KeyUp(k);
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool Window::Open(int width, int height, const std::string& title) {
  if (w.window) return true;
  Renderer::Shutdown();  // an offscreen context would hold SDL's video
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("No window: SDL video: ") + SDL_GetError());
    return false;
  }
  // Set as soon as the subsystem is up, so that Close shuts it down on the failures below too.
  w.video = true;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    Log::Error("No window: no display (SDL fell back to its " + driver + " driver)");
    Close();
    return false;
  }
  // GL attributes must be set before the window is created, because they decide its pixel format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  w.window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w.window) w.context = SDL_GL_CreateContext(w.window);
  // A failed window leaves the context null, so this one test covers both failures. The error is
  // logged before Close makes further SDL calls.
  if (!w.context || SDL_GL_MakeCurrent(w.window, w.context) != 0) {
    Log::Error(std::string("No window: GL 3.3 core context: ") + SDL_GetError());
    Close();
    return false;
  }
  gl::PinGlLibraries();
  // Vsync where the driver offers it; Present paces to the target rate either way.
  SDL_GL_SetSwapInterval(1);
  SDL_GL_GetDrawableSize(w.window, &w.drawW, &w.drawH);
  if (!Renderer::AttachCurrentContext(w.drawW, w.drawH)) {
    Close();
    return false;
  }
  InputInjector::SetScreenSize(size());
  w.quit = false;
  w.lastPresent = w.deadline = SDL_GetPerformanceCounter();
  Log::Info("Window " + std::to_string(w.drawW) + "x" + std::to_string(w.drawH) + " (" + driver +
            ")");
  return true;
}

bool Window::IsOpen() { return w.window != nullptr; }

bool Window::PumpEvents() {
  if (!w.window) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !w.quit;
}

void Window::Present() {
  if (!w.window) return;
  SDL_GL_SwapWindow(w.window);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 now = SDL_GetPerformanceCounter();
  if (Time::targetFrameRate > 0) {
    Uint64 period = freq / static_cast<Uint64>(Time::targetFrameRate);
    // The deadline advances by whole periods instead of restarting from now, so one late wake-up
    // shortens the next wait and the average rate holds. At 1,000,000 ticks a second and a target
    // of 50, the period is 20,000 ticks.
    w.deadline += period;
    // Far behind (a hitch, a breakpoint): start a fresh schedule rather than rushing.
    if (now > w.deadline + period) w.deadline = now;
    if (w.deadline > now) {
      // Rounded down to whole milliseconds: with 5.7 ms left it sleeps 5, and under 1 ms it does
      // not sleep.
      Uint32 ms = static_cast<Uint32>((w.deadline - now) * 1000 / freq);
      if (ms > 0) SDL_Delay(ms);
      now = SDL_GetPerformanceCounter();
    }
  } else {
    w.deadline = now;
  }
  w.delta = static_cast<float>(static_cast<double>(now - w.lastPresent) / freq);
  w.lastPresent = now;
}

float Window::deltaSeconds() { return w.delta; }

Vec2 Window::size() { return {static_cast<float>(w.drawW), static_cast<float>(w.drawH)}; }

bool Window::IsFullscreen() { return w.fullscreen; }

void Window::SetFullscreen(bool on) {
  if (!w.window || on == w.fullscreen) return;
  if (SDL_SetWindowFullscreen(w.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  // Changed only after SDL succeeded, so a failed switch can be tried again.
  w.fullscreen = on;
  RefreshSize();
}

// Also undoes a partly finished Open, since each step runs only if its part exists. The order
// matters: the renderer stops while its context still exists, the context goes before its window,
// and the video subsystem goes last.
void Window::Close() {
  if (Renderer::contextKind() == Renderer::ContextKind::Window) Renderer::Shutdown();
  if (w.context) SDL_GL_DeleteContext(w.context);
  if (w.window) SDL_DestroyWindow(w.window);
  if (w.video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Clears the finger map and the quit flag too, so Open can be called again.
  w = WindowState{};
}

}  // namespace engine
