#pragma once
// Pointer, touches and keys for the current frame. The window backend (or a test, or a bot)
// feeds raw events through InputInjector; the engine latches them at the Input phase so every
// component sees the same state for the whole frame. Positions are pixels, origin bottom-left.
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

enum class Key { Escape, Space, Enter, F11, Left, Right, Up, Down, Count };

class Input {
 public:
  // Primary pointer (left mouse button or first touch). Button 0 only.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  // Pointer movement since last frame, pixels.
  static Vec2 mouseDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool GetKeyUp(Key k);
  // Screen size in pixels (set by the window backend or a test).
  static Vec2 screenSize();
};

// Raw events, applied at the next Input phase (or at once with Latch for tests).
class InputInjector {
 public:
  static void SetScreenSize(Vec2 size);
  static void PointerDown(Vec2 pos);
  static void PointerMove(Vec2 pos);
  static void PointerUp(Vec2 pos);
  static void TouchDown(int finger, Vec2 pos);
  static void TouchMove(int finger, Vec2 pos);
  static void TouchUp(int finger, Vec2 pos);
  static void KeyDown(Key k);
  static void KeyUp(Key k);
  // Clears all state (engine reset).
  static void Clear();
};

}  // namespace engine
