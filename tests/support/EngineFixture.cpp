/*
 * Boots the engine without a window for each test and steps it by fixed frames, so a test measures
 * time in frames it ran itself.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/boot/Boot.h"
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace testing_support {

const char* AssetsDir() {
#ifdef IRONPOST_ASSETS_DIR
  return IRONPOST_ASSETS_DIR;
#else
  return "assets";
#endif
}

void EngineTest::SetUp() {
  engine::Log::SetConsole(false);
  engine::BootOptions o;
  o.assetsDir = AssetsDir();
  o.headless = true;
  engine::Boot(o);
  engine::Engine::Reset();
  engine::Settings::UseMemory();
  engine::Random::Seed(1);
}

void EngineTest::TearDown() { engine::Engine::Reset(); }

void EngineTest::RunFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine::Engine::Frame(dt);
}

void EngineTest::RunSeconds(float seconds, float dt) {
  // Rounds instead of truncating, since the quotient can land just under a whole number; half a
  // second at the default step gives 30 frames.
  RunFrames(static_cast<int>(std::lround(seconds / dt)), dt);
}

}  // namespace testing_support
