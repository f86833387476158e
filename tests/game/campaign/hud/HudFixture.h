#pragma once
// The shipped campaign scene with its HUD, loaded headless on a 1920x1080 screen from an
// in-memory store seeded per test, and helpers that touch HUD elements as a player would.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/GameLose.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/GameWin.h"
#include "game/campaign/hud/UIManager.h"
#include "game/save/GameData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServicesConfigDir.h"

namespace hud_test {

class HudTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Seeds "CurrentLevel" and "LastLevel" (and any other integer keys), loads "LevelMode" and
  // runs its first frames. Coins and saved stars can be set before with Record().
  void LoadLevel(int level, const std::map<std::string, int>& settings = {});

  game::GameData& Record();
  game::GameManager& gm() { return *game::GameManager::Instance; }
  game::UIManager& ui() { return *game::UIManager::Instance; }
  game::GameMenu& menu() { return *ui().gameMenu; }
  game::GameWin& win() { return *ui().gameWin; }
  game::GameLose& lose() { return *ui().gameLose; }

  // The centre of an object's rectangle on the screen, in pixels.
  engine::Vec2 CentreOf(const engine::Object* o);
  // A press on o, then a release at `at` (its centre by default), and the frames the button's
  // release takes to play.
  void Tap(const engine::Object* o);
  void PressOn(const engine::Object* o);
  void ReleaseAt(engine::Vec2 p);
  // Child of o by path ("Box/GoButton").
  engine::Object* Child(const engine::Object* o, const std::string& path);
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds);
  // Runs the level from tap-to-play to the open supply panel at the first cover.
  void PlayToSupply();

  // A services config of the test's own, every ad network configured.
  std::unique_ptr<testing_support::ServicesConfigDir> services;
};

bool Shown(const engine::Object* o);
template <class T>
bool Shown(const engine::Ref<T>& r) {
  return r && Shown(r->gameObject());
}
inline bool Shown(const engine::Ref<engine::Object>& r) { return Shown(r.get()); }

}  // namespace hud_test
