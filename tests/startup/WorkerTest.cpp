// The one worker thread: jobs in order and off the main thread, Drain waits for them, and what a
// job posts back runs on the main thread at the next frame.
#include <atomic>
#include <vector>

#include "engine/core/Worker.h"
#include "tests/startup/StartupFixture.h"

namespace startup_test {
namespace {

TEST_F(StartupTest, JobsRunInOrderOffTheMainThreadAndPostBackToIt) {
  auto main = std::this_thread::get_id();
  std::vector<int> order;  // written on the worker, read after Drain
  std::atomic<bool> offMain{true};
  std::vector<int> back;  // main thread only
  for (int i = 0; i < 20; ++i)
    engine::Worker::Post([&, i] {
      order.push_back(i);
      if (std::this_thread::get_id() == main || !engine::Worker::OnWorkerThread()) offMain = false;
      engine::MainThread::Post([&back, i] { back.push_back(i); });
    });
  engine::Worker::Drain();
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(offMain);
  EXPECT_FALSE(engine::Worker::OnWorkerThread());
  EXPECT_TRUE(back.empty());
  RunFrames(1);
  ASSERT_EQ(back.size(), 20u);
  EXPECT_EQ(back.back(), 19);
}

TEST_F(StartupTest, LogLinesFromTheWorkerReachTheCapture) {
  for (int i = 0; i < 50; ++i)
    engine::Worker::Post([i] { engine::Log::Info("from the worker " + std::to_string(i)); });
  for (int i = 0; i < 50; ++i) engine::Log::Info("from the main thread");
  engine::Worker::Drain();
  EXPECT_EQ(log.Count("from the worker"), 50);
  EXPECT_EQ(log.Count("from the main thread"), 50);
}

}  // namespace
}  // namespace startup_test
