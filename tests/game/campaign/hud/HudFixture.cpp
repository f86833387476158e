/*
 * Boots the engine for a HUD test and drives the campaign scene with injected pointer events and
 * counted frames. SetUp writes the ad settings before the engine base starts and creates the save
 * system last, so a test can edit the record before LoadLevel brings up the scene. The accessors
 * for the scene's managers have something to return only after that load. Tap is a press, a frame,
 * then a release that runs until the button has acted.
 */
#include "tests/game/campaign/hud/HudFixture.h"

#include <cstdlib>

#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/hud/MainButton.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AnalyticsLog.h"

namespace hud_test {

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

void HudTest::SetUp() {
  // A services config of the test's own, and networks that answer at once.
  services = std::make_unique<testing_support::ServicesConfigDir>();
  services->Write(testing_support::ServicesConfigDir::AllNetworks());
  setenv("IRONPOST_ADS_LATENCY", "0", 1);
  setenv("IRONPOST_ADS_DURATION", "1", 1);
  unsetenv("IRONPOST_ADS_FILL");
  EngineTest::SetUp();
  game::RegisterGameTypes();
  game::AnalyticsLog::Clear();
  engine::InputInjector::SetScreenSize({1920, 1080});
  game::SaveLoadSystem::CreateInstance();
}

void HudTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
  for (const char* name : {"IRONPOST_ADS_LATENCY", "IRONPOST_ADS_DURATION"}) unsetenv(name);
  // Comes after the engine's own teardown, so the config directory outlives whatever may still
  // read it.
  services.reset();
}

game::GameData& HudTest::Record() { return *game::SaveLoadSystem::Instance()->Data; }

void HudTest::LoadLevel(int level, const std::map<std::string, int>& settings) {
  engine::Settings::SetInt("CurrentLevel", level);
  engine::Settings::SetInt("LastLevel", level);
  // Applied after the two level keys, so a test that passes its own "LastLevel" overrides the one
  // set above.
  for (auto& [k, v] : settings) engine::Settings::SetInt(k, v);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  RunFrames(2);
  // The start-up analytics check has answered: gated events count from here.
  engine::Worker::Drain();
  ASSERT_TRUE(game::GameManager::Instance);
  ASSERT_TRUE(game::UIManager::Instance);
  ASSERT_TRUE(ui().gameMenu && ui().gameWin && ui().gameLose);
  ASSERT_EQ(gm().currentLevel, level);
}

engine::Vec2 HudTest::CentreOf(const engine::Object* o) {
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  // A null object or one without a RectTransform gives (-1, -1), a point outside the screen's
  // pixels.
  return rt ? rt->screenRect().center() : engine::Vec2(-1, -1);
}

void HudTest::PressOn(const engine::Object* o) {
  engine::InputInjector::PointerDown(CentreOf(o));
  RunFrames(1);
}

void HudTest::ReleaseAt(engine::Vec2 p) {
  engine::InputInjector::PointerMove(p);
  RunFrames(1);
  engine::InputInjector::PointerUp(p);
  // The release's springy scale plays before the action fires.
  RunSeconds(game::MainButton::kTweenSeconds + 0.05f);
}

void HudTest::Tap(const engine::Object* o) {
  ASSERT_TRUE(Shown(o)) << (o ? o->name : "null") << " is not on screen";
  PressOn(o);
  ReleaseAt(CentreOf(o));
}

engine::Object* HudTest::Child(const engine::Object* o, const std::string& path) {
  engine::Transform* t = o ? o->transform.Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

bool HudTest::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
  // Time is counted in frames of 1/60 s, so 2.5 s allows about 150 of them. The condition is
  // tested before each frame and once more after the last, so a change made by the final frame
  // still counts.
  for (float t = 0; t < maxSeconds; t += 1.0f / 60) {
    if (pred()) return true;
    RunFrames(1);
  }
  return pred();
}

void HudTest::PlayToSupply() {
  Tap(Child(ui().startMenu.get(), "PlayButton"));
  ASSERT_TRUE(RunUntil(
      [this] { return gm().currentGameState == game::GameManager::GAME_STATE::SUPPLY; }, 60))
      << "the player never reached the first cover";
  ASSERT_TRUE(Shown(menu().supplyPanel));
}

}  // namespace hud_test
