/*
 * Drives the shipped main menu for tests. SetUp points the environment away from the player's own
 * files, registers the game's types and creates the save system; LoadMenu then writes settings and
 * stars and loads the scene that reads them. Record needs SetUp to have run, while menu and
 * MenuControl need LoadMenu. Tap turns a control's layout rectangle into injected pointer events
 * and runs frames until the button has acted.
 */
#include "tests/game/menu/MenuFixture.h"

#include <cstdlib>

#include "engine/content/Settings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/hud/MainButton.h"
#include "game/save/SaveLoadSystem.h"

namespace menu_test {

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

// The intent is recorded before its scheme is checked, so refused ones are in sent too. While
// handled is empty, each launch fails.
bool FakeIntents::StartActivity(const engine::Intent& intent, std::string& error) {
  sent.push_back(intent);
  std::string scheme = engine::SchemeOf(intent.data);
  for (const auto& h : handled)
    if (h == scheme) return true;
  error = "no app for " + scheme;
  return false;
}

void MenuTest::SetUp() {
  setenv("XDG_CONFIG_HOME", "/nonexistent/ironpost-tests", 1);
  setenv("IRONPOST_ADS_LATENCY", "0", 1);
  unsetenv("IRONPOST_REVIEW_FAIL");
  EngineTest::SetUp();
  game::RegisterGameTypes();
  engine::InputInjector::SetScreenSize({1920, 1080});
  game::SaveLoadSystem::CreateInstance();
}

void MenuTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("IRONPOST_ADS_LATENCY");
}

game::GameData& MenuTest::Record() { return *game::SaveLoadSystem::Instance()->Data; }

void MenuTest::LoadMenu(const std::map<std::string, int>& settings, int stars) {
  for (auto& [k, v] : settings) engine::Settings::SetInt(k, v);
  Record().GrowLevelData();
  // Stars fill three slots per level: 5 stars set slots 0 to 2 of level 0 and slots 0 and 1 of
  // level 1.
  for (int i = 0; i < stars; ++i) Record().SetLevelData(i / 3, i % 3, true);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainMenu"));
  RunFrames(2);
  ASSERT_TRUE(game::MainManuCanvas::Instance);
}

const std::vector<std::string>& MenuTest::Opened() {
  static const std::vector<std::string> none;
  engine::RecordingWebOpener* web = engine::Platform::recordingWeb();
  return web ? web->opened : none;
}

FakeIntents& MenuTest::InstallIntents() {
  auto fake = std::make_unique<FakeIntents>();
  // Taken before the move, which hands over ownership but leaves the object where it is.
  FakeIntents& ref = *fake;
  engine::Platform::SetIntentLauncher(std::move(fake));
  return ref;
}

engine::Vec2 MenuTest::CentreOf(const engine::Object* o) {
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  return rt ? rt->screenRect().center() : engine::Vec2(-1, -1);
}

void MenuTest::Tap(const engine::Object* o) {
  ASSERT_TRUE(Shown(o)) << (o ? o->name : "null") << " is not on screen";
  engine::Vec2 at = CentreOf(o);
  engine::InputInjector::PointerDown(at);
  // The press needs a frame of its own, or press and release would reach the game together.
  RunFrames(1);
  engine::InputInjector::PointerUp(at);
  // The release's springy scale plays before the action fires.
  RunSeconds(game::MainButton::kTweenSeconds + 0.05f);
}

engine::Object* MenuTest::Child(const engine::Object* o, const std::string& path) {
  engine::Transform* t = o ? o->transform.Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

engine::Object* MenuTest::MenuControl(const std::string& path) {
  return Child(menu().mainMenuPanle.get(), path);
}

bool MenuTest::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
  // The condition is tested before each frame, so one that already holds costs no frames; the last
  // call covers the final frame.
  for (float t = 0; t < maxSeconds; t += 1.0f / 60) {
    if (pred()) return true;
    RunFrames(1);
  }
  return pred();
}

std::string MenuTest::ActiveScene() {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s ? s->name() : "";
}

}  // namespace menu_test
