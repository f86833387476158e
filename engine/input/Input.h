#pragma once
// Pointer, touches and keys for the current frame. The window backend (or a test, or a bot)
// feeds raw events through InputInjector; the engine latches them at the Input phase so every
// component sees the same state for the whole frame. Positions are pixels, origin bottom-left.
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

// Escape doubles as the phone's back key.
enum class Key { Escape, Space, Enter, F11, Left, Right, Up, Down, Count };

class Input {
 public:
  // Primary pointer (left mouse button or first touch). Button 0 only.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  // Pointer movement since last frame, pixels (zero on the frame a press lands).
  static Vec2 mouseDelta();
  // Mouse wheel this frame, in notches (y > 0: rolled away from the player, i.e. up).
  static Vec2 mouseScrollDelta();
  // Touches in the order their fingers landed; ended ones stay for their last frame.
  static int touchCount();
  // Out of range gives a default Touch.
  static Touch GetTouch(int index);
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool GetKeyUp(Key k);
  // Screen size in pixels (set by the window backend or a test; 1920x1080 until then).
  static Vec2 screenSize();
};

// Raw events, applied at the next Input phase (or at once with Latch for tests).
// A second transition of the same pointer, finger or key within one frame waits for the next
// frame, so a press and release in one frame still reads as down, then up.
class InputInjector {
 public:
  static void SetScreenSize(Vec2 size);
  static void PointerDown(Vec2 pos);
  static void PointerMove(Vec2 pos);
  static void PointerUp(Vec2 pos);
  // Wheel notches; several in one frame add up.
  static void Scroll(Vec2 notches);
  static void TouchDown(int finger, Vec2 pos);
  static void TouchMove(int finger, Vec2 pos);
  static void TouchUp(int finger, Vec2 pos);
  // The system took the touch away (a call, a gesture).
  static void TouchCancel(int finger);
  static void KeyDown(Key k);
  static void KeyUp(Key k);
  // Starts a new input frame now: what the Input phase does each frame.
  static void Latch();
  // Called at the start of every Latch, before queued events are applied: the window backend
  // pumps its events here so they count in the same frame. Null to remove.
  static void SetPollSource(std::function<void()> poll);
  // Clears all state (engine reset), screen size included.
  static void Clear();
};

}  // namespace engine
