#pragma once
// Runs the engine's frame loop against the wall clock, as the game does while network replies
// arrive: frames paced at 60 a second, each frame's own wall time measured.
#include <functional>

namespace net_test {

// A frame over this is a visible hitch. The network services' own work in a frame is a few
// milliseconds at most (TLS set-up, a parsed reply, ten rows), so the limit leaves a noisy,
// shared two-core machine about ten times the room it needs. Debug and sanitizer builds run
// everything 10 to 30 times slower; there the limit only catches a frame that waits on the
// network, which would take a connect timeout (600 ms in the tests) or more.
#if defined(IRONPOST_SANITIZED) || !defined(NDEBUG)
constexpr double kFrameBudgetMs = 400;
#else
constexpr double kFrameBudgetMs = 50;
#endif

struct FrameStats {
  int frames = 0;
  double longestMs = 0;  // the slowest frame, wall time
  // The slowest frame that counts: all but those the scheduler merely took the core from (an
  // involuntary switch, no wait of the thread's own and its own CPU time within the budget),
  // which say nothing of the game on a shared machine. A frame that waited, on the network or
  // anything else, or that worked too long, always counts.
  double longestCountedMs = 0;
  int preempted = 0;   // frames over the budget left out for that reason
  double seconds = 0;  // wall time of the whole run
};

// Frames until done() holds or maxSeconds of wall time pass.
FrameStats RunRealtime(const std::function<bool()>& done, double maxSeconds);

}  // namespace net_test
