#pragma once
// The shipped main menu loaded headless on a 1920x1080 screen from an in-memory store seeded
// per test, the platform's services watched, and taps on controls as a player makes them.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "game/menu/MainManuCanvas.h"
#include "game/save/GameData.h"
#include "tests/support/EngineFixture.h"

namespace menu_test {

// An intent launcher that takes the schemes it is told to and remembers every intent.
class FakeIntents : public engine::IntentLauncher {
 public:
  bool StartActivity(const engine::Intent& intent, std::string& error) override;
  std::vector<std::string> handled;  // schemes an app is installed for
  std::vector<engine::Intent> sent;
};

class MenuTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Seeds integer settings and `stars` earned stars, loads "MainMenu" and runs its first frames.
  void LoadMenu(const std::map<std::string, int>& settings = {}, int stars = 0);
  game::GameData& Record();
  game::MainManuCanvas& menu() { return *game::MainManuCanvas::Instance; }
  // The web addresses the game asked to open.
  const std::vector<std::string>& Opened();
  FakeIntents& InstallIntents();

  engine::Vec2 CentreOf(const engine::Object* o);
  // A press and a release on o's centre, and the frames the button's release takes.
  void Tap(const engine::Object* o);
  engine::Object* Child(const engine::Object* o, const std::string& path);
  // The control named `path` under the main menu's panel ("LevelModeButton").
  engine::Object* MenuControl(const std::string& path);
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds);
  std::string ActiveScene();
};

bool Shown(const engine::Object* o);
template <class T>
bool Shown(const engine::Ref<T>& r) {
  return r && Shown(r->gameObject());
}
inline bool Shown(const engine::Ref<engine::Object>& r) { return Shown(r.get()); }

}  // namespace menu_test
