#pragma once
// Times the start as a player sees it: the first frame drawn, and the first frame at which a
// menu answers a press (the entry scene left, no load pending, and a button drawn above any
// opening transition that a press at its centre would reach). Both go to the log and to the
// report's "startup" section, in milliseconds since main began.
#include <chrono>

namespace app {

class StartupProbe {
 public:
  // Call first thing in main: the clock starts here.
  static void Begin();
  // After each frame; drawn: the frame reached the screen (a window's swap).
  static void FrameDone(bool drawn);
  // Milliseconds from Begin to now.
  static double SinceBegin();
};

}  // namespace app
