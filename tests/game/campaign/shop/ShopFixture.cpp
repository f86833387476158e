/*
 * Brings a test to the open shop: it prepares the settings, the save record and the ad networks,
 * loads the campaign scene and finds the live objects in it. SetUp creates the save instance that
 * LoadLevel writes the coins to, and LoadLevel must run before a tab is opened. The accessors look
 * up the current scene's objects at each call, so references taken before a second LoadLevel must
 * be fetched again.
 */
#include "tests/game/campaign/shop/ShopFixture.h"

#include <cstdlib>

#include "engine/content/Settings.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AnalyticsLog.h"

namespace shop_test {

void ShopTest::SetUp() {
  // A services config of the test's own, and video networks that answer at once.
  services = std::make_unique<testing_support::ServicesConfigDir>();
  services->Write(testing_support::ServicesConfigDir::AllNetworks());
  setenv("IRONPOST_ADS_LATENCY", "0", 1);
  setenv("IRONPOST_ADS_DURATION", "1", 1);
  EngineTest::SetUp();
  game::RegisterGameTypes();
  game::AnalyticsLog::Clear();
  engine::InputInjector::SetScreenSize({1920, 1080});
  game::SaveLoadSystem::CreateInstance();
}

void ShopTest::TearDown() {
  if (HasFailure())
    for (const auto& line : log.Lines()) std::printf("log: %s\n", line.c_str());
  EngineTest::TearDown();
  // The environment belongs to the whole process, so later tests would inherit these values.
  for (const char* name : {"IRONPOST_ADS_LATENCY", "IRONPOST_ADS_DURATION"}) unsetenv(name);
  services.reset();
}

game::GameData& ShopTest::Record() { return *game::SaveLoadSystem::Instance()->Data; }

// Settings and coins are written before the scene loads, so its objects start from them. Keys from
// an earlier call stay unless overwritten, which lets a test load level 2 with the slots it filled
// in level 1.
void ShopTest::LoadLevel(int level, int coins, const std::map<std::string, int>& settings) {
  engine::Settings::SetInt("CurrentLevel", level);
  engine::Settings::SetInt("LastLevel", level);
  for (auto& [k, v] : settings) engine::Settings::SetInt(k, v);
  Record().SetCoin(coins);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  RunFrames(2);
  // The start-up analytics check has answered: gated events count from here.
  engine::Worker::Drain();
  ASSERT_TRUE(game::GameManager::Instance);
  ASSERT_TRUE(game::UIManager::Instance);
}

game::ShopManager* ShopTest::shop() {
  return engine::Object::FindObjectOfType<game::ShopManager>(true);
}

void ShopTest::OpenGuns() {
  ui().ShowShopMenu(true);
  shop()->OnGunSelectionBtn();
  RunFrames(2);
}

void ShopTest::OpenCharacters() {
  ui().ShowShopMenu(true);
  shop()->OnCharacterSelectionBtn();
  RunFrames(2);
}

// The state is checked before each 1/60 s frame, so the default 60 seconds allow about 3600
// frames. The caller taps to play first.
bool ShopTest::RunUntilSupply(float maxSeconds) {
  for (float t = 0; t < maxSeconds; t += 1.0f / 60) {
    if (gm().currentGameState == game::GameManager::GAME_STATE::SUPPLY) return true;
    RunFrames(1);
  }
  return false;
}

game::GunSelection& ShopTest::guns() {
  return *engine::Object::FindObjectOfType<game::GunSelection>(true);
}

game::CharacterSelection& ShopTest::characters() {
  return *engine::Object::FindObjectOfType<game::CharacterSelection>(true);
}

int ShopTest::Int(const std::string& key) const { return engine::Settings::GetInt(key, 0); }

std::vector<std::string> ShopTest::Purchases(const std::string& event) const {
  std::vector<std::string> out;
  for (const auto& e : game::AnalyticsLog::Events())
    if (e.name == event) out.push_back(e.parameterName);
  return out;
}

}  // namespace shop_test
