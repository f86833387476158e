#pragma once
// Runs the engine's frame loop against the wall clock, as the game does while network replies
// arrive: frames paced at 60 a second, each frame's own work timed.
#include <functional>

namespace net_test {

struct FrameStats {
  int frames = 0;
  double longestMs = 0;  // the slowest frame's work
  double seconds = 0;    // wall time of the whole run
};

// Frames until done() holds or maxSeconds of wall time pass.
FrameStats RunRealtime(const std::function<bool()>& done, double maxSeconds);

}  // namespace net_test
