// Stored values no play can produce (an edited or damaged store) reach no screen: the shipped
// campaign scene repairs them once, with a warning each, and plays on. (Gun slots naming no gun
// are the shop's tests.)
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/Player.h"
#include "game/campaign/hud/GameMenu.h"
#include "game/campaign/hud/UIManager.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Settings;
using game::GameManager;

// Puts impossible values where the game reads them, then checks that it starts with usable ones.
// SetUp leaves out the save system on purpose of order: a test must write its damaged values
// before that system is created and the scene is loaded, since those steps read them.
class StoredValuesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    engine::Resources::SetRoot(testing_support::AssetsDir());
  }
  GameManager& gm() { return *GameManager::Instance; }
};

TEST_F(StoredValuesTest, ImpossibleProgressAndSelectionsAreRepairedOnce) {
  // The coin count is the largest 32-bit int. It is cut to 999999999, the number the HUD shows
  // below.
  Settings::SetString("GameData", R"({"<Coin>k__BackingField":2147483647})");
  Settings::SetInt("LastLevel", -5);
  Settings::SetInt("CurrentLevel", 1000000000);
  Settings::SetInt("CharacterSlelectedIndex", 99);
  game::SaveLoadSystem::CreateInstance();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  RunFrames(2);
  ASSERT_TRUE(GameManager::Instance);
  ASSERT_TRUE(gm().levelData);

  EXPECT_EQ(gm().currentLevel, 1);
  EXPECT_EQ(gm().uiManager->gameMenu->levelText->text, "1");
  EXPECT_EQ(gm().uiManager->coinText->text, "999999999");
  ASSERT_TRUE(gm().player);
  // Index 99 names no character, so the selection falls back to the first one.
  EXPECT_EQ(gm().player->gameObject(), gm().character[0].characterObject.get());
  EXPECT_EQ(Settings::GetInt("LastLevel"), 1);
  EXPECT_EQ(Settings::GetInt("CharacterSlelectedIndex"), 0);
  // One warning for each repaired value, none for the sound ones.
  EXPECT_EQ(log.Count("Load Data: repaired Coin 2147483647"), 1);
  EXPECT_EQ(log.Count("\"LastLevel\" -5"), 1);
  EXPECT_EQ(log.Count("\"CurrentLevel\" 1000000000"), 1);
  EXPECT_EQ(log.Count("\"CharacterSlelectedIndex\" 99"), 1);

  // The next level start finds nothing more to repair.
  log.Clear();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
  RunFrames(2);
  EXPECT_EQ(log.Count("repaired"), 0);
}

TEST_F(StoredValuesTest, ALevelCountThatIsNoCampaignIsRepaired) {
  for (int total : {-1, 0, 1000000}) {
    log.Clear();
    std::string error;
    auto t =
        engine::Template::Parse("test/Controller",
                                R"({"objects": [{"id": 1, "name": "Controller", "components": [)"
                                R"({"type": "GameManager", "fields": {"totalLevel": )" +
                                    std::to_string(total) + "}}]}]}",
                                error);
    ASSERT_TRUE(t) << error;
    engine::Object* o = engine::Instantiate(t.get());
    ASSERT_NE(o, nullptr);
    // No frame has run yet, so the repair has to happen while the object is being instantiated.
    EXPECT_EQ(o->GetComponent<GameManager>()->totalLevel, 30) << total;
    EXPECT_EQ(log.Count("totalLevel " + std::to_string(total)), 1) << total;
    // The controller is destroyed and a frame run, so that it is gone before the next case creates
    // another.
    engine::Object::Destroy(o);
    RunFrames(1);
  }
}

TEST(TimeTextTest, ShowsAClockForAnyTime) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, const char*> cases[] = {
      {125.7f, "2:05"},   {0.0f, "0:00"},   {59.99f, "0:59"},
      {5999.0f, "99:59"}, {1e30f, "99:59"}, {inf, "99:59"},
      {-5.0f, "0:00"},    {-inf, "0:00"},   {std::nanf(""), "0:00"},
  };
  // Seconds are cut, not rounded: 125.7 is 2 minutes and 5.7 seconds, shown as 2:05, and 59.99
  // stays 0:59. Times above 5999 s stop at 99:59, while negative times and NaN give 0:00. The
  // limits must come before any conversion to int, which is undefined in C++ for infinity and NaN.
  for (auto [t, text] : cases) EXPECT_EQ(GameManager::ChangeFloatToTimeString(t), text) << t;
}

}  // namespace
