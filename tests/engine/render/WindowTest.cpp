// The window on SDL's offscreen driver: the same events a desktop sends, pushed into SDL's queue.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

// Feeds synthetic SDL events to the engine's window and checks what reaches input, components and
// the renderer. The usual path is Push to queue an event, Window::PumpEvents to translate it, then
// RunFrames before the Input state is read. Focus callbacks, fullscreen and quit are checked
// straight after the pump, with no frame between. The fixture opens a 320x200 window for each of
// its tests and closes it afterwards, while the last test runs without the fixture because it
// expects opening to fail.
struct FocusProbe : Component {
  std::vector<bool> seen;
  void OnApplicationFocus(bool f) override { seen.push_back(f); }
};

class WindowTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Never a real window from a test, even where a display exists.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL picks its driver when video starts, so the variable has to be set before this call. If
    // the assertion fails, the test body is skipped but TearDown still runs, so Window::Close also
    // follows a failed open.
    ASSERT_TRUE(Window::Open(320, 200)) << "SDL's offscreen driver should give a GL window";
  }
  void TearDown() override {
    Window::Close();
    // The frame rate is global and the pacing test changes it, so it is put back for the tests
    // that follow.
    Time::targetFrameRate = 60;
    EngineTest::TearDown();
  }
  // The event is taken by value and SDL copies it into its queue, so a caller can alter and push
  // the same variable again. A failed assertion here leaves only Push, not the calling test.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // SDL_Event is a union, so the type decides which member is filled. Coordinates are SDL's, with
  // y counted down from the top.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  // Finger positions are fractions of the window from the top left, not pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyEvent(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
};

TEST_F(WindowTest, DrawsThroughTheSameRendererAtTheWindowSize) {
  EXPECT_TRUE(Window::IsOpen());
  EXPECT_EQ(Renderer::contextKind(), Renderer::ContextKind::Window);
  EXPECT_EQ(Window::size(), Vec2(320, 200));
  EXPECT_EQ(Renderer::size(), Vec2(320, 200));
  EXPECT_EQ(Input::screenSize(), Vec2(320, 200));
  Object* cam = Object::Create("Cam");
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = Camera::ClearFlags::SolidColor;
  c->backgroundColor = Color(0, 1, 0, 1);
  ASSERT_TRUE(Window::PumpEvents());
  RunFrames(1);
  // Read before Present, since a GL back buffer's contents are undefined after a swap.
  Image shot = Renderer::ReadPixels();
  ASSERT_EQ(shot.width, 320);
  EXPECT_TRUE(render_test::Near(render_test::Pixel(shot, 160, 100), {0, 1, 0}, 0.01f));
  Window::Present();
}

TEST_F(WindowTest, MouseAndTouchArriveInPixelsFromTheBottomLeft) {
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  ASSERT_TRUE(Window::PumpEvents());
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Pixel centres with y flipped: 10 + 0.5 = 10.5 and 200 - 20 - 0.5 = 179.5.
  EXPECT_EQ(Input::mousePosition(), Vec2(10.5f, 179.5f));
  Push(Mouse(SDL_MOUSEMOTION, 30, 40));
  Window::PumpEvents();
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(30.5f, 159.5f));
  Push(Mouse(SDL_MOUSEBUTTONUP, 30, 40));
  Window::PumpEvents();
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // SDL's mouse copies of touches are dropped: the finger events carry them.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
  Push(Finger(SDL_FINGERDOWN, 7777, 0.25f, 0.25f));
  Window::PumpEvents();
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0) << "small finger ids";
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // 0.25 * 320 = 80 and (1 - 0.25) * 200 = 150, with no half-pixel offset as the mouse has.
  EXPECT_EQ(t.position, Vec2(80, 150));
  EXPECT_EQ(Input::mousePosition(), Vec2(80, 150)) << "the first touch is the pointer";
  Push(Finger(SDL_FINGERMOTION, 7777, 0.5f, 0.75f));
  Push(Finger(SDL_FINGERDOWN, 8888, 0.9f, 0.1f));
  Window::PumpEvents();
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(160, 50));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(288, 180));
  Push(Finger(SDL_FINGERUP, 7777, 0.5f, 0.75f));
  Push(Finger(SDL_FINGERUP, 8888, 0.9f, 0.1f));
  Window::PumpEvents();
  RunFrames(1);
  // A lifted touch can still be read, as Ended, in the frame that handles its release.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // A finger lifted frees its id for the next one.
  Push(Finger(SDL_FINGERDOWN, 9999, 0.5f, 0.5f));
  Window::PumpEvents();
  RunFrames(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(WindowTest, KeysFocusAndQuit) {
  Object* o = Object::Create("Probe");
  auto* probe = o->AddComponent<FocusProbe>();
  Push(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  Window::PumpEvents();
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  Push(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
  Window::PumpEvents();
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(focus);
  // Both changes go through one pump, and the probe must receive each of them in order.
  EXPECT_TRUE(Window::PumpEvents());
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Window::PumpEvents());
}

TEST_F(WindowTest, HeldButtonIsReleasedWhenFocusIsLost) {
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
  Window::PumpEvents();
  RunFrames(1);
  ASSERT_TRUE(Input::GetMouseButton(0));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Window::PumpEvents();
  RunFrames(1);
  // No button-up event was pushed, so this release can only come from the focus loss.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowTest, F11TogglesFullscreen) {
  ASSERT_FALSE(Window::IsFullscreen());
  Push(KeyEvent(SDL_KEYDOWN, SDLK_F11));
  Window::PumpEvents();
  EXPECT_TRUE(Window::IsFullscreen());
  Push(KeyEvent(SDL_KEYUP, SDLK_F11));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_F11));
  // One pump takes the release and the second press, and must toggle just once.
  Window::PumpEvents();
  EXPECT_FALSE(Window::IsFullscreen());
}

TEST_F(WindowTest, PresentWaitsOutTheFrameTime) {
  Time::targetFrameRate = 25;  // 40 ms
  Window::Present();           // the schedule starts here
  auto start = std::chrono::steady_clock::now();
  float longest = 0;
  for (int i = 0; i < 4; ++i) {
    Window::Present();
    longest = std::max(longest, Window::deltaSeconds());
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A frame that overslept is caught up on by a shorter next one, so the pace shows over several:
  // four frames take at least three periods whatever the first one overslept.
  EXPECT_GE(seconds, 3 * 0.040);
  // A loaded machine may oversleep a frame or two; a wait in the wrong unit would be far longer.
  EXPECT_LT(longest, 0.5f);
}

TEST(WindowWithoutDisplay, RefusesSdlsStandInDrivers) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "a display exists here";
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because changing the environment can invalidate the pointer from getenv; afterwards old
  // serves only as a was-it-set flag.
  std::string saved = old ? old : "";
  // The fixture leaves this variable set for the whole process, which would otherwise select the
  // offscreen driver here.
  unsetenv("SDL_VIDEODRIVER");
  engine::LogCapture log;
  EXPECT_FALSE(Window::Open(320, 200));
  EXPECT_FALSE(Window::IsOpen());
  // Restored so that later tests find the driver choice they had before.
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_TRUE(log.Contains("No window"));
}

}  // namespace
