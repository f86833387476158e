#pragma once
// A network's pending answers: each runs after its delay of real seconds, in the order due.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace game::ads {

class AdTimers {
 public:
  void After(float seconds, std::function<void()> fn) {
    timers_.push_back({std::max(0.0f, seconds), std::move(fn)});
  }
  void Tick(float seconds) {
    for (auto& t : timers_) t.left -= seconds;
    // Answers may queue new work; those wait for the next tick.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->left <= 0) {
        due.push_back(std::move(*it));
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Timer& a, const Timer& b) { return a.left < b.left; });
    for (auto& t : due) t.fn();
  }
  void Clear() { timers_.clear(); }
  bool empty() const { return timers_.empty(); }

 private:
  struct Timer {
    float left;
    std::function<void()> fn;
  };
  std::vector<Timer> timers_;
};

}  // namespace game::ads
