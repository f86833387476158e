// The bot's memory: it only ever recalls what it saw at least a reaction time ago.
#include <gtest/gtest.h>

#include "app/autoplay/Perception.h"

namespace {

using app::autoplay::Memory;
using app::autoplay::Sight;

Sight At(double t, int state = 0) {
  Sight s;
  s.time = t;
  s.gameState = state;
  return s;
}

struct DelayCase {
  double delay;
  double dt;
  friend void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << "delay " << c.delay << " s, frames of " << c.dt << " s";
  }
};

class MemoryDelay : public ::testing::TestWithParam<DelayCase> {};

// Frame after frame, the recalled sight is the newest one at least `delay` old: never newer,
// and never staler than one frame beyond the delay once the memory has filled.
TEST_P(MemoryDelay, RecallsTheNewestSightAtLeastTheDelayOld) {
  const auto [delay, dt] = GetParam();
  Memory memory(delay);
  int frames = static_cast<int>(3 / dt);
  for (int i = 0; i <= frames; ++i) {
    double now = i * dt;
    memory.Push(At(now, i));
    const Sight* s = memory.Recall(now);
    if (now < delay - 1e-6) {
      EXPECT_EQ(s, nullptr) << "recalled something at " << now;
      continue;
    }
    ASSERT_NE(s, nullptr) << "nothing recalled at " << now;
    EXPECT_GE(now - s->time, delay - 1e-6) << "at " << now;
    EXPECT_LT(now - s->time, delay + dt - 1e-6) << "at " << now;
  }
  // It keeps only what it can still recall, not the whole run.
  EXPECT_LE(memory.size(), static_cast<size_t>(delay / dt) + 2);
}

INSTANTIATE_TEST_SUITE_P(Skills, MemoryDelay,
                         ::testing::Values(DelayCase{0.25, 1.0 / 60}, DelayCase{0.5, 1.0 / 60},
                                           DelayCase{0.25, 1.0 / 30}, DelayCase{0.25, 0.1},
                                           DelayCase{0.5, 0.07}));

TEST(Memory, ASightPushedNowIsNotSeenBeforeTheDelay) {
  Memory memory(0.25);
  memory.Push(At(0.0, 1));
  memory.Push(At(1.0, 2));  // a change on screen at 1.0
  EXPECT_EQ(memory.Recall(1.0)->gameState, 1);
  EXPECT_EQ(memory.Recall(1.2)->gameState, 1);
  EXPECT_EQ(memory.Recall(1.25)->gameState, 2);
}

TEST(Memory, UnevenFramesAndAStallStillRespectTheDelay) {
  Memory memory(0.25);
  const double times[] = {0, 0.01, 0.05, 0.4, 0.41, 0.42, 0.9, 0.95};
  for (double t : times) {
    memory.Push(At(t));
    if (const Sight* s = memory.Recall(t)) {
      EXPECT_GE(t - s->time, 0.25 - 1e-6) << t;
    }
  }
  // After a long stall the newest old sight is the one recalled.
  EXPECT_DOUBLE_EQ(memory.Recall(0.95)->time, 0.42);
}

TEST(Memory, AnOlderSightThanTheNewestIsIgnored) {
  Memory memory(0.25);
  memory.Push(At(1.0, 1));
  memory.Push(At(0.5, 2));
  EXPECT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory.Recall(1.3)->gameState, 1);
}

TEST(Sight, FindsControlsAndTargetsByTheirKeys) {
  Sight s;
  s.buttons.push_back({"play", {10, 20, 100, 50}, true, true});
  s.targets.push_back({7, {1, 2}, 10, true, true});
  ASSERT_NE(s.Button("play"), nullptr);
  EXPECT_FLOAT_EQ(s.Button("play")->rect.center().x, 60);
  EXPECT_EQ(s.Button("hat"), nullptr);
  ASSERT_NE(s.Target(7), nullptr);
  EXPECT_EQ(s.Target(8), nullptr);
}

}  // namespace
