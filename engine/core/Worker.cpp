/*
 * Runs queued jobs one at a time on a single thread started by the first post, and keeps a
 * separate list of functions for the main thread. Posting, draining and the loop share one mutex,
 * which the loop releases while a job runs so that the job can post more work. The second list has
 * its own mutex and is emptied when RunPosted is called.
 */
#include "engine/core/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct WorkerState {
  std::mutex mutex;
  std::condition_variable wake;  // a job or the stop
  std::condition_variable idle;  // the queue ran dry
  std::deque<std::function<void()>> jobs;
  bool running = false;  // a job is running now
  bool stop = false;
  long long done = 0;
  std::thread thread;
  std::thread::id id;

  void Loop() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !jobs.empty(); });
      if (jobs.empty()) return;  // stopping with nothing left
      auto job = std::move(jobs.front());
      jobs.pop_front();
      // Set under the same lock as the pop, so Drain cannot see an empty queue and return while
      // the last job is still to run.
      running = true;
      lock.unlock();
      job();
      lock.lock();
      running = false;
      ++done;
      if (jobs.empty()) idle.notify_all();
    }
  }

  // Runs the queued jobs to the end before the process goes.
  ~WorkerState() {
    {
      std::lock_guard lock(mutex);
      // Set under the lock so the loop cannot miss it between testing its condition and going to
      // sleep.
      stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }
};

WorkerState& W() {
  static WorkerState w;
  return w;
}

struct Posted {
  std::mutex mutex;
  std::vector<std::function<void()>> fns;
};

Posted& P() {
  static Posted p;
  return p;
}

}  // namespace

void Worker::Post(std::function<void()> job) {
  auto& w = W();
  {
    std::lock_guard lock(w.mutex);
    w.jobs.push_back(std::move(job));
    if (!w.thread.joinable()) {
      w.thread = std::thread([&w] { w.Loop(); });
      w.id = w.thread.get_id();
    }
  }
  w.wake.notify_one();
}

void Worker::Drain() {
  auto& w = W();
  if (OnWorkerThread()) return;  // a job waiting for itself would never end
  std::unique_lock lock(w.mutex);
  w.idle.wait(lock, [&] { return w.jobs.empty() && !w.running; });
}

bool Worker::OnWorkerThread() {
  auto& w = W();
  std::lock_guard lock(w.mutex);
  return w.thread.joinable() && std::this_thread::get_id() == w.id;
}

long long Worker::JobsRun() {
  auto& w = W();
  std::lock_guard lock(w.mutex);
  return w.done;
}

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(P().mutex);
  P().fns.push_back(std::move(fn));
}

void MainThread::RunPosted() {
  std::vector<std::function<void()>> fns;
  {
    std::lock_guard lock(P().mutex);
    // Taken out in one swap so the functions run without the lock. One that posts again is run by
    // the next call, not this one.
    fns.swap(P().fns);
  }
  for (auto& fn : fns) fn();
}

void MainThread::Clear() {
  std::lock_guard lock(P().mutex);
  P().fns.clear();
}

}  // namespace engine
