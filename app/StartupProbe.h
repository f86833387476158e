#pragma once
// Times the start as a player sees it. Every run logs and reports (section "startup", in
// milliseconds since main began) the first frame drawn and the first frame at which a menu
// answers a press: the entry scene left, no load pending, and a button drawn above any opening
// transition that a press at its centre would reach. --until-interactive also ends the run at
// the end of the first frame on which the main menu answers a tap (its campaign button is on
// screen and a touch at its centre reaches it).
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

// --until-interactive; `started` is when main() began.
void InstallStartupProbe(std::chrono::steady_clock::time_point started);

}  // namespace app
