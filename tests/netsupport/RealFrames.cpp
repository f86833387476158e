#include "tests/netsupport/RealFrames.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace net_test {

FrameStats RunRealtime(const std::function<bool()>& done, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  FrameStats s;
  auto start = Clock::now();
  const auto period = std::chrono::microseconds(16667);
  while (!done()) {
    auto t0 = Clock::now();
    if (std::chrono::duration<double>(t0 - start).count() > maxSeconds) break;
    engine::Engine::Frame(1.0f / 60.0f);
    auto t1 = Clock::now();
    s.longestMs = std::max(s.longestMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
    ++s.frames;
    std::this_thread::sleep_until(t0 + period);
  }
  s.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return s;
}

}  // namespace net_test
