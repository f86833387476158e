/*
 * Runs engine frames at real pace and sorts the slow ones by cause. Context switches and CPU time
 * are sampled just before and after each frame, and the differences decide whether its wall time
 * counts. Both samplers read the calling thread, the one that runs the frames.
 */
#include "tests/netsupport/RealFrames.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace net_test {

namespace {
// Context switches of the calling thread: voluntary (it waited) and involuntary (preempted).
void Switches(long& voluntary, long& involuntary) {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  voluntary = u.ru_nvcsw;
  involuntary = u.ru_nivcsw;
}
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
}  // namespace

FrameStats RunRealtime(const std::function<bool()>& done, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  FrameStats s;
  auto start = Clock::now();
  const auto period = std::chrono::microseconds(16667);
  while (!done()) {
    auto t0 = Clock::now();
    if (std::chrono::duration<double>(t0 - start).count() > maxSeconds) break;
    long v0, i0, v1, i1;
    Switches(v0, i0);
    double cpu0 = ThreadCpuMs();
    engine::Engine::Frame(1.0f / 60.0f);
    double cpu = ThreadCpuMs() - cpu0;
    Switches(v1, i1);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    s.longestMs = std::max(s.longestMs, ms);
    // Descheduled, never waiting, and its own work within the budget.
    bool onlyPreempted = v1 == v0 && i1 > i0 && cpu < kFrameBudgetMs;
    // With a 50 ms budget, a 60 ms frame that used 5 ms of CPU, was preempted once and never
    // waited is left out.
    if (onlyPreempted && ms >= kFrameBudgetMs)
      ++s.preempted;
    else
      s.longestCountedMs = std::max(s.longestCountedMs, ms);
    ++s.frames;
    // Sleeping comes after the samples, so this wait is never taken for the frame's own.
    std::this_thread::sleep_until(t0 + period);
  }
  s.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return s;
}

}  // namespace net_test
