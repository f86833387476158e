#pragma once
// Boots the engine headless with an in-memory settings store; each test starts from a clean world.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs frames of 1/60 s.
  void RunFrames(int n, float dt = 1.0f / 60.0f);
  void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
  engine::LogCapture log;
};

// The assets directory of the source tree.
const char* AssetsDir();

}  // namespace testing_support
