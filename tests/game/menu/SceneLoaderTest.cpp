// The loading screen: the entry scene goes on by itself with a progress bar, any other scene
// holding a loader stays put, and scene names are matched as file names, ignoring case.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/GameTypes.h"
#include "game/menu/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::SceneLoader;

// The engine is set up first and the game's types are registered next, before a test loads a scene
// or adds a SceneLoader.
class SceneLoaderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
  // Runs frames until the active scene is `name` (or the frames run out); returns the frames.
  int FramesUntil(const std::string& name, int limit = 600) {
    // The scene is checked after each frame, so a scene that is already active still returns 1. A
    // find is therefore above 0 and -1 is left to mean that the frames ran out.
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (engine::SceneManager::GetActiveScene()->name() == name) return i;
    }
    return -1;
  }
};

struct ExistCase {
  const char* name;
  bool exists;
  friend void PrintTo(const ExistCase& c, std::ostream* os) { *os << c.name; }
};
class SceneExists : public SceneLoaderTest, public ::testing::WithParamInterface<ExistCase> {};

// The list mixes a path with an extension and a bare name, so the entries are cut to their file
// name: "scenes/Loading.json" is found as "loading". The name asked for is not cut, so
// "LevelMode.json" is not found, and "Main" shows that a part of a name is not enough.
TEST_P(SceneExists, MatchesTheBuildsSceneFileNamesIgnoringCase) {
  std::vector<std::string> shipped = engine::SceneManager::BuildList();
  engine::SceneManager::SetBuildList({"scenes/Loading.json", "MainMenu", "Levels/LevelMode.json"});
  EXPECT_EQ(SceneLoader::DoesSceneExist(GetParam().name), GetParam().exists) << GetParam().name;
  // The build list outlives the test, so the shipped one goes back. The check above is an EXPECT,
  // which lets a failed case still get here.
  engine::SceneManager::SetBuildList(shipped);
}

INSTANTIATE_TEST_SUITE_P(Names, SceneExists,
                         ::testing::Values(ExistCase{"mainmenu", true}, ExistCase{"MainMenu", true},
                                           ExistCase{"LEVELMODE", true}, ExistCase{"loading", true},
                                           ExistCase{"", false}, ExistCase{"Main", false},
                                           ExistCase{"LevelMode.json", false},
                                           ExistCase{"SurvivalMode", false}));

// The shipped entry scene shows one character and the title, then opens its next scene.
TEST_F(SceneLoaderTest, TheEntrySceneShowsOneCharacterAndGoesOn) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
  RunFrames(1);
  SceneLoader* loader = SceneLoader::Instance.get();
  ASSERT_NE(loader, nullptr);
  int shown = 0;
  // Empty slots in the list count as 0, and an active character adds 1.
  for (auto& c : loader->character) shown += c && c->activeSelf();
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(loader->playerAnimator);
  ASSERT_TRUE(loader->titleEnglish && loader->titelFarsi);
  // One title is on and the other off, whichever language is in force.
  EXPECT_NE(loader->titleEnglish->activeSelf(), loader->titelFarsi->activeSelf());
  std::string next = SceneLoader::kMenuScene;
  EXPECT_TRUE(SceneLoader::DoesSceneExist(next));
  // The load starts after 0.2 s and the bar shows full once the load reports 0.9.
  bool sawHigh = false, sawFull = false, sawPartial = false;
  // This Ref turns false when the bar is destroyed with its scene. The loop tests it before it
  // touches the plain loader pointer.
  engine::Ref<engine::ui::UiImage> bar = loader->filledImage;
  for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene()->name() == "Loading"; ++i) {
    RunFrames(1);
    if (bar && loader->operation) {
      float p = loader->operation->progress;
      if (p >= 0.9f) {
        sawHigh = true;
        sawFull = sawFull || bar->fillAmount == 1;
      }
      if (p < 0.9f && bar->fillAmount > 0 && bar->fillAmount < 1) sawPartial = true;
    }
  }
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), next);
  // A quick load may skip the partial bar, so having seen either stage is enough.
  EXPECT_TRUE(sawPartial || sawHigh) << "the load was never seen in progress";
  // If 0.9 was never seen, both flags are false and this still holds.
  EXPECT_EQ(sawHigh, sawFull) << "progress reached 0.9 but the bar was not full";
  EXPECT_EQ(SceneLoader::Instance.get(), nullptr) << "the loader does not survive its scene";
}

TEST_F(SceneLoaderTest, ALoaderInAnotherSceneLoadsNothingByItself) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainMenu"));
  engine::Object* o = engine::Object::Create("Loader");
  auto* loader = o->AddComponent<SceneLoader>();
  // Two seconds are ten times the wait before a load, so a load started by the loader itself would
  // show by now.
  RunSeconds(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
  EXPECT_FALSE(loader->operation);
}

TEST_F(SceneLoaderTest, AnUnknownSceneEndsTheRoutineSilently) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainMenu"));
  auto* loader = engine::Object::Create("Loader")->AddComponent<SceneLoader>();
  // One frame lets the new component start before its routine is asked for.
  RunFrames(1);
  loader->LoadScene("NoSuchScene");
  RunSeconds(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
  EXPECT_FALSE(loader->operation);
}

TEST_F(SceneLoaderTest, TheLoadWaitsAFifthOfASecondOfScaledTime) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainMenu"));
  auto* loader = engine::Object::Create("Loader")->AddComponent<SceneLoader>();
  RunFrames(1);
  engine::Time::timeScale = 0.5f;  // the routine puts the scale back to 1 first
  loader->LoadScene("LevelMode");
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  RunFrames(11);  // 0.183 s
  EXPECT_FALSE(loader->operation);
  // Thirteen frames make 0.217 s, just past the 0.2 s wait. At half scale they would count as only
  // 0.108 s, so an operation seen here also shows that the wait ran at scale 1.
  RunFrames(2);
  EXPECT_TRUE(loader->operation || engine::SceneManager::GetActiveScene()->name() == "LevelMode");
  EXPECT_GT(FramesUntil("LevelMode"), 0);
}

}  // namespace
