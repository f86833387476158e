#pragma once
// The game's one worker thread: jobs run one after another, in the order posted, off the main
// thread (slow platform calls, checks whose answers may take a while). A job touches only what
// is safe from another thread; what must happen on the main thread is posted back with
// MainThread::Post and runs at the start of the next frame.
#include <functional>

namespace engine {

class Worker {
 public:
  // Queues a job; the thread starts on the first one.
  static void Post(std::function<void()> job);
  // Waits until every job posted so far has run (engine reset, shutdown, tests).
  static void Drain();
  static bool OnWorkerThread();
  // Jobs run so far (for reports and tests).
  static long long JobsRun();
};

class MainThread {
 public:
  // From any thread: fn runs on the main thread at the start of the next frame.
  static void Post(std::function<void()> fn);
  // The engine's frame driver: runs what was posted (main thread).
  static void RunPosted();
  // Drops what was posted and not yet run (engine reset).
  static void Clear();
};

}  // namespace engine
