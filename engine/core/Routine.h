#pragma once
// Timed routines as C++20 coroutines, resumed by the engine once a frame after Update.
//   Routine Blink() { co_await WaitSeconds(2); ... co_await NextFrame(); ... co_await Other(); }
// Never capture locals by reference in a lambda coroutine: use member functions.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Object;

struct RoutineState {
  bool done = false;
  bool stopped = false;
};

// Refers to a started routine: stop it, or ask whether it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const { return state_ && !state_->done && !state_->stopped; }
  explicit operator bool() const { return state_ != nullptr; }
  void Stop() const {
    if (state_) state_->stopped = true;
  }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

// Waits, used with co_await.
struct WaitSeconds {
  float seconds;
};
struct WaitSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

class Routine;

struct RoutineWait {
  enum class Kind { NextFrame, Seconds, Realtime, Until, Child };
  Kind kind = Kind::NextFrame;
  double until = 0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> child;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Component* owner = nullptr;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    // Runs a nested routine under the same owner and waits for it to end.
    struct ChildAwaiter {
      promise_type* parent;
      Routine* child;
      std::shared_ptr<RoutineState> childState;
      bool await_ready() const noexcept { return false; }
      bool await_suspend(std::coroutine_handle<promise_type>) noexcept;
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine&& child);
    ChildAwaiter await_transform(Routine& child) { return await_transform(std::move(child)); }
    // Waits for a routine already started elsewhere.
    std::suspend_always await_transform(const RoutineHandle& h);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// The engine's routine scheduler.
class Routines {
 public:
  // Registers and runs the routine to its first wait.
  static RoutineHandle Start(Component* owner, Routine routine);
  // Stops every routine of the owner.
  static void StopAll(Component* owner);
  // Resumes routines whose wait is over; called once per frame.
  static void Tick();
  static size_t Count();
  // Destroys every routine (engine reset).
  static void Clear();
};

}  // namespace engine
