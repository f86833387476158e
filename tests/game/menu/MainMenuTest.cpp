// The main menu: which modes are open and what their popups say, the mode buttons and their
// scene loads, the hidden title spot, the back key, the rate button on each store, the review
// request, quitting and the decorations.
#include <gtest/gtest.h>

#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/GameSettingPanel.h"
#include "game/menu/MenuBackdrop.h"
#include "game/menu/ModePlaceholder.h"
#include "game/menu/StoreLinks.h"
#include "game/menu/ToastCanvas.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/GameModeManager.h"
#include "tests/game/menu/MenuFixture.h"

namespace menu_test {
namespace {

using game::GameModeManager;
using game::GameMultiLang;
using game::MainManuCanvas;
using Store = GameMultiLang::AppStores;

// ---- unlocking ------------------------------------------------------------------------------

struct UnlockCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::map<std::string, int> settings;
  int stars;
  int hunterProgress;
  // A percentage that may pass 100, as in the Cheat case; the mode is open from 100 on.
  int islandProgress;
  const char* medal;
  // GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
  // struct.
  friend void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }
};

class MenuUnlock : public MenuTest, public testing::WithParamInterface<UnlockCase> {};

// Loads the menu over a prepared record, checks the numbers and locks, then taps the hunter button
// to see that the lock shown and the button's behaviour agree.
TEST_P(MenuUnlock, ProgressLocksAndMedalFollowTheRecord) {
  const UnlockCase& c = GetParam();
  LoadMenu(c.settings, c.stars);
  EXPECT_EQ(menu().hunterProgress, c.hunterProgress);
  EXPECT_EQ(menu().islandProgress, c.islandProgress);
  EXPECT_EQ(Shown(menu().hunterLock), c.hunterProgress < 100);
  EXPECT_EQ(Shown(menu().islandLock), c.islandProgress < 100);
  EXPECT_EQ(menu().islandMedalText->text, c.medal);
  // A locked mode's button opens its popup with the percentage; an open one loads the mode.
  Tap(MenuControl("HunterModeButton"));
  if (c.hunterProgress < 100) {
    EXPECT_TRUE(Shown(menu().PupUpHunterMode));
    EXPECT_EQ(menu().hunterProgressText->text, std::to_string(c.hunterProgress) + "%");
    EXPECT_TRUE(Shown(menu().mainMenuPanle));
    EXPECT_FALSE(menu().loading());
  } else {
    EXPECT_TRUE(menu().loading());
    // The mode is recorded at the tap, while the scene is still loading.
    EXPECT_EQ(GameModeManager::Instance->currentGameMode, GameModeManager::GameMode::hunter);
  }
}

// The percentages are cut, not rounded: level 20 of 21 is 95.2 and gives 95, level 14 is 66.7 and
// gives 66, and 39 stars of 40 are 97.5 and give 97. The Cheat flag opens the island mode alone:
// its medal reads 60/40 although the record has 2 stars, which makes 150 percent, while the hunter
// mode stays at 0 without a LastLevel.
INSTANTIATE_TEST_SUITE_P(
    Records, MenuUnlock,
    testing::Values(UnlockCase{"FreshInstall", {}, 0, 0, 0, "0/40"},
                    UnlockCase{"Level20", {{"LastLevel", 20}}, 0, 95, 0, "0/40"},
                    UnlockCase{"Level21", {{"LastLevel", 21}}, 0, 100, 0, "0/40"},
                    UnlockCase{"Stars39", {{"LastLevel", 14}}, 39, 66, 97, "39/40"},
                    UnlockCase{"Stars40", {{"LastLevel", 14}}, 40, 66, 100, "40/40"},
                    UnlockCase{"Cheat", {{"Cheat", 1}}, 2, 0, 150, "60/40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ALockedModesPopupTakesTheMenuCanvasAwayUntilClosed) {
  // 12 of the 40 stars make the 30% below; the text shows the percentage and the bar the fraction
  // 0.3.
  LoadMenu({{"LastLevel", 10}}, 12);
  auto* canvas = menu().gameObject()->GetComponent<engine::ui::Canvas>();
  Tap(MenuControl("IslandModeButton"));
  ASSERT_TRUE(Shown(menu().PupUpIslandMode));
  EXPECT_EQ(menu().islandProgressText->text, "30%");
  EXPECT_FLOAT_EQ(menu().islandProgressFill->fillAmount, 0.3f);
  EXPECT_TRUE(Shown(menu().PupUpCamera));
  // Only the canvas component is switched off, so the menu object goes on working behind the popup
  // and closing it can switch the canvas back on.
  EXPECT_FALSE(canvas->enabled());
  Tap(Child(menu().PupUpIslandMode.get(), "Safe/Box/CloseButton"));
  EXPECT_FALSE(Shown(menu().PupUpIslandMode));
  EXPECT_FALSE(Shown(menu().PupUpCamera));
  EXPECT_TRUE(canvas->enabled());
}

// ---- loading the modes ----------------------------------------------------------------------

TEST_F(MenuTest, TheCampaignButtonRecordsTheModeAndLoadsItsSceneWithTheBar) {
  LoadMenu();
  // A different mode and a half-speed clock are set first, so the checks below pass only if the
  // button writes both.
  GameModeManager::Instance->currentGameMode = GameModeManager::GameMode::island;
  engine::Time::timeScale = 0.5f;
  Tap(MenuControl("LevelModeButton"));
  EXPECT_FALSE(Shown(menu().mainMenuPanle));
  EXPECT_TRUE(Shown(menu().loadingPanel));
  EXPECT_EQ(GameModeManager::Instance->currentGameMode, GameModeManager::GameMode::levels);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  // The bar belongs to the menu scene and goes with it during the wait. The Ref turns false then,
  // and the lambda tests it before reading the fill.
  engine::Ref<engine::ui::UiImage> bar = menu().loadingOperation;
  bool partial = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (bar && bar->fillAmount > 0 && bar->fillAmount < 1) partial = true;
        return ActiveScene() == "LevelMode";
      },
      10));
  EXPECT_TRUE(partial) << "the bar never showed the load part way";
  // Checked again in the new scene, since the manager has to carry the mode across the load.
  EXPECT_EQ(GameModeManager::Instance->currentGameMode, GameModeManager::GameMode::levels);
}

TEST_F(MenuTest, TheIslandButtonLoadsTheIslandGameWhoseBackKeyPausesItUnderTheSettings) {
  // The flag opens the island mode without any stars in the record.
  LoadMenu({{"Cheat", 1}});
  Tap(MenuControl("IslandModeButton"));
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "IslandMode"; }, 10));
  RunFrames(2);
  EXPECT_EQ(GameModeManager::Instance->currentGameMode, GameModeManager::GameMode::island);
  EXPECT_EQ(engine::Object::FindObjectOfType<game::ModePlaceholder>(), nullptr)
      << "the island mode's own scene, not a stand-in";
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  // The key goes down in one frame and up in the next, so the game sees a whole press.
  engine::InputInjector::KeyDown(engine::Key::Escape);
  RunFrames(1);
  engine::InputInjector::KeyUp(engine::Key::Escape);
  RunFrames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
  auto* settings = engine::Object::FindObjectOfType<game::GameSettingPanel>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(Shown(settings->gameObject()));
  Tap(Child(settings->gameObject(), "Safe/Box/ButtonRow/HomeButton"));
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "MainMenu"; }, 10));
  // The time scale is global and outlives the scene, so the way home has to undo the pause or the
  // menu would stand still.
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

// No mode needs its stand-in now; the template still says its line and leads back.
TEST_F(MenuTest, AStandInSaysItsLineAndLeadsBackByItsButtonAndByTheBackKey) {
  LoadMenu();
  for (bool byKey : {false, true}) {
    // Kept only to compare addresses; the object behind it is destroyed on the way back, so it
    // must not be read after that.
    game::MainManuCanvas* before = &menu();
    engine::Object* o = engine::Instantiate(engine::Prefab("prefabs/ui/ModePlaceholder"));
    ASSERT_NE(o, nullptr);
    auto* stand = o->GetComponent<game::ModePlaceholder>();
    ASSERT_NE(stand, nullptr);
    // Set after Instantiate() but before a frame has run, which is early enough for the message to
    // use it.
    stand->messageKey = "placeholder_island";
    RunFrames(2);
    EXPECT_EQ(stand->messageText->text, "The island mode is on its way");
    if (byKey) {
      engine::InputInjector::KeyDown(engine::Key::Escape);
      RunFrames(1);
      engine::InputInjector::KeyUp(engine::Key::Escape);
    } else {
      Tap(Child(o, "Safe/Box/BackButton"));
    }
    ASSERT_TRUE(RunUntil(
        [&] {
          // Instance is tested first because there may be no menu for a while between the old one
          // and the new, and menu() needs one.
          return game::MainManuCanvas::Instance && &menu() != before && ActiveScene() == "MainMenu";
        },
        10))
        << (byKey ? "the back key" : "the back button") << " led nowhere";
    RunFrames(2);
  }
}

TEST_F(MenuTest, AModeSceneMissingFromTheBuildLeadsBackToTheMenuWithANotice) {
  // Level 21 is the first that opens the hunter mode, so the tap goes to the load and not to the
  // popup.
  LoadMenu({{"LastLevel", 21}});
  std::vector<std::string> shipped = engine::SceneManager::BuildList();
  std::vector<std::string> without;
  for (auto& s : shipped)
    if (s != "SurvivalMode") without.push_back(s);
  engine::SceneManager::SetBuildList(without);
  Tap(MenuControl("HunterModeButton"));
  RunSeconds(0.5f);
  // The full list goes back before the checks, so that a failing ASSERT cannot leave later tests
  // without the scene.
  engine::SceneManager::SetBuildList(shipped);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  // The tap had already hidden the menu for the loading panel, so the failure has to reverse both
  // and clear loading(), or the player would be stuck on the bar.
  EXPECT_TRUE(Shown(menu().mainMenuPanle));
  EXPECT_FALSE(Shown(menu().loadingPanel));
  EXPECT_FALSE(menu().loading());
  EXPECT_TRUE(log.Contains("scene 'SurvivalMode' could not be loaded"));
  ASSERT_TRUE(game::ToastCanvas::Instance);
  EXPECT_TRUE(game::ToastCanvas::Instance->shown());
}

// ---- the hidden title spot ------------------------------------------------------------------

TEST_F(MenuTest, OneHiddenTapSetsTheFlagAndTheThirtiethOpensEverything) {
  LoadMenu();
  engine::Object* spot = MenuControl("HiddenTitleSpot");
  Tap(spot);
  EXPECT_EQ(engine::Settings::GetInt("Cheat", 0), 1);
  EXPECT_EQ(menu().hiddentCount, 1);
  // Calls the handler directly for taps 2 to 29, which with the real first tap makes 29. The
  // thirtieth is a real tap again.
  for (int i = 2; i < 30; ++i) menu().OnTitleHiddentClick();
  EXPECT_EQ(menu().hiddentCount, 29);
  // One tap short of thirty, the record is still untouched.
  EXPECT_FALSE(engine::Settings::HasKey("LastLevel"));
  // A Ref and not a plain pointer: it turns false when the old menu is destroyed, which is how the
  // wait below recognises the reload.
  engine::Ref<MainManuCanvas> before = &menu();
  Tap(spot);
  EXPECT_EQ(engine::Settings::GetInt("LastLevel", 0), 30);
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel", 0), 30);
  ASSERT_TRUE(RunUntil([&] { return !before && MainManuCanvas::Instance; }, 2))
      << "the menu was not reloaded";
  RunFrames(2);
  // The count belongs to the menu object, so the reloaded menu starts again from 0.
  EXPECT_EQ(menu().hiddentCount, 0);
  // Level 30 is past the 21 the hunter mode needs, and the Cheat flag from the first tap opens the
  // island.
  EXPECT_FALSE(Shown(menu().hunterLock));
  EXPECT_FALSE(Shown(menu().islandLock));
}

// ---- back key, quit -------------------------------------------------------------------------

TEST_F(MenuTest, TheBackKeyOpensTheRatePopupAndNeverQuits) {
  LoadMenu();
  EXPECT_FALSE(Shown(menu().ratePupUp));
  engine::InputInjector::KeyDown(engine::Key::Escape);
  RunFrames(1);
  engine::InputInjector::KeyUp(engine::Key::Escape);
  RunFrames(1);
  EXPECT_TRUE(Shown(menu().ratePupUp));
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  Tap(Child(menu().ratePupUp.get(), "Safe/Box/CloseButton"));
  EXPECT_FALSE(Shown(menu().ratePupUp));
}

TEST_F(MenuTest, QuitSavesTheRecordAndAsksTheLoopToEnd) {
  LoadMenu();
  // Gives the record a value that can be looked for in the stored text after quitting.
  Record().SetMusic(false);
  Tap(MenuControl("QuitButton"));
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  std::string stored = engine::Settings::GetString(game::SaveLoadSystem::GAME_DATA_KEY, "");
  // The search relies on compact JSON, with no space after the colon.
  EXPECT_NE(stored.find("\"isMusicOn\":false"), std::string::npos) << stored;
}

// ---- rating ---------------------------------------------------------------------------------

struct RateCase {
  const char* name;
  Store store;
  std::vector<std::string> apps;  // schemes with an app installed
  std::string intentData;         // "" when no intent is sent
  std::string intentAction;
  std::string intentPackage;
  std::string opened;  // "" when nothing opens in the browser
  friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
};

class MenuRate : public MenuTest, public testing::WithParamInterface<RateCase> {};

// Taps the rate button with a fake intent receiver and a recording browser in place, then compares
// what reached each of them.
TEST_P(MenuRate, TheRateButtonGoesToTheStoreOfTheBuild) {
  const RateCase& c = GetParam();
  LoadMenu();
  // Set after the menu has loaded, which works because the button looks at the store when it is
  // tapped.
  GameMultiLang::Instance->currentAppStore = c.store;
  // The package, then the Myket page, then the Bazaar page. The package is appended to a page as
  // it stands, so the pages end in a slash.
  menu().storePages = {"com.ironpost.game", "https://myket.example/app/",
                       "https://bazaar.example/app/"};
  FakeIntents& intents = InstallIntents();
  // An intent whose scheme is not in this list is still recorded as sent, but counts as not
  // handled.
  intents.handled = c.apps;
  Tap(MenuControl("RateButton"));
  if (c.intentData.empty()) {
    EXPECT_TRUE(intents.sent.empty());
  } else {
    ASSERT_EQ(intents.sent.size(), 1u);
    EXPECT_EQ(intents.sent[0].data, c.intentData);
    EXPECT_EQ(intents.sent[0].action, c.intentAction);
    EXPECT_EQ(intents.sent[0].package, c.intentPackage);
  }
  if (c.opened.empty()) {
    EXPECT_TRUE(Opened().empty());
  } else {
    EXPECT_EQ(Opened(), std::vector<std::string>{c.opened});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, MenuRate,
    testing::Values(RateCase{"GooglePlay",
                             Store::playstore,
                             {},
                             "",
                             "",
                             "",
                             "https://play.google.com/store/apps/details?id=com.ironpost.game"},
                    RateCase{"MyketApp",
                             Store::myket,
                             {"myket"},
                             "myket://comment?id=com.ironpost.game",
                             engine::Intent::ACTION_VIEW,
                             "",
                             ""},
                    RateCase{"MyketWithoutApp",
                             Store::myket,
                             {},
                             "myket://comment?id=com.ironpost.game",
                             engine::Intent::ACTION_VIEW,
                             "",
                             "https://myket.example/app/com.ironpost.game"},
                    RateCase{"BazaarApp",
                             Store::bazar,
                             {"bazaar"},
                             "bazaar://details?id=com.ironpost.game",
                             engine::Intent::ACTION_EDIT,
                             "com.farsitel.bazaar",
                             ""},
                    RateCase{"BazaarWithoutApp",
                             Store::bazar,
                             {},
                             "bazaar://details?id=com.ironpost.game",
                             engine::Intent::ACTION_EDIT,
                             "com.farsitel.bazaar",
                             "https://bazaar.example/app/com.ironpost.game"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, APageThatCannotOpenIsToldInAToast) {
  LoadMenu();
  // Makes the recording browser refuse the page, so that the tap has to end in the toast.
  engine::Platform::recordingWeb()->fail = true;
  Tap(MenuControl("RateButton"));
  ASSERT_TRUE(game::ToastCanvas::Instance);
  EXPECT_TRUE(game::ToastCanvas::Instance->shown());
  EXPECT_EQ(game::ToastCanvas::Instance->toastText->text, game::menu::kPageFailedEnglish);
}

TEST_F(MenuTest, TheShippedStoreConfigNamesBothStoresPages) {
  LoadMenu();
  // These are the pages as the menu loaded them; the rate cases above replace them with their own.
  EXPECT_EQ(menu().storePages.package, "com.ironpost.game");
  EXPECT_TRUE(engine::IsWebAddress(menu().storePages.myketPage));
  EXPECT_TRUE(engine::IsWebAddress(menu().storePages.bazarPage));
}

// ---- the review request ---------------------------------------------------------------------

struct ReviewCase {
  const char* name;
  Store store;
  int lastLevel;
  const char* fail;  // IRONPOST_REVIEW_FAIL-like: "", "request", "launch"
  // The request comes first and the launch only after it succeeds, so a failed request gives 1 and
  // 0, and a failed launch 1 and 1.
  int requests;
  int launches;
  bool opensPage;
  friend void PrintTo(const ReviewCase& c, std::ostream* os) { *os << c.name; }
};

// The request goes out by itself once the menu is up, so the store cannot be set after LoadMenu()
// as the rate cases do.
class MenuReview : public MenuTest, public testing::WithParamInterface<ReviewCase> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The build's store is set before the menu starts, as the entry scene does.
    engine::Object::Create("Lang")->AddComponent<GameMultiLang>()->currentAppStore =
        GetParam().store;
  }
};

TEST_P(MenuReview, OnlyGooglePlayBuildsPastLevelTenAskAndFailuresOpenThePage) {
  const ReviewCase& c = GetParam();
  engine::LocalReviewService* review = engine::Platform::localReview();
  ASSERT_NE(review, nullptr);
  // The word in fail sets at most one of the two flags; the empty string leaves both false and the
  // flow runs through.
  review->Configure({0.3f, std::string(c.fail) == "request", std::string(c.fail) == "launch"});
  LoadMenu({{"LastLevel", c.lastLevel}});
  RunSeconds(1.5f);
  EXPECT_EQ(review->requests(), c.requests);
  EXPECT_EQ(review->launches(), c.launches);
  // A flow is complete only if it was launched and nothing was told to fail: 1 for PlayLevel11, 0
  // for PlayLaunchFails although that one was launched.
  EXPECT_EQ(review->completedFlows(), c.launches && std::string(c.fail).empty() ? 1 : 0);
  EXPECT_EQ(Opened().size(), c.opensPage ? 1u : 0u);
  if (c.opensPage) {
    EXPECT_EQ(Opened()[0], menu().playStoreRateUsUrl);
  }
  EXPECT_EQ(menu().reviewInfo.id, 0) << "the review info is kept only while its flow runs";
}

// Levels 10 and 11 stand on either side of the limit. Both failures open the page, and the other
// stores ask for nothing even at level 30.
INSTANTIATE_TEST_SUITE_P(
    Builds, MenuReview,
    testing::Values(ReviewCase{"PlayLevel10", Store::playstore, 10, "", 0, 0, false},
                    ReviewCase{"PlayLevel11", Store::playstore, 11, "", 1, 1, false},
                    ReviewCase{"PlayRequestFails", Store::playstore, 25, "request", 1, 0, true},
                    ReviewCase{"PlayLaunchFails", Store::playstore, 25, "launch", 1, 1, true},
                    ReviewCase{"MyketLevel30", Store::myket, 30, "", 0, 0, false},
                    ReviewCase{"BazaarLevel30", Store::bazar, 30, "", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- start and decorations ------------------------------------------------------------------

TEST_F(MenuTest, TheMenuShowsOneCharacterTheTitleOfTheLanguageAndTurnsItsDecorations) {
  engine::Settings::SetString("_language", "Fa");
  // A stopped clock, as a paused mode could leave behind; the menu has to start it again.
  engine::Time::timeScale = 0;
  LoadMenu();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  int shown = 0;
  // Shown() adds 1 for each visible character, so the sum catches both none and several.
  for (auto& c : menu().character) shown += Shown(c);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(menu().playerAnimator);
  EXPECT_TRUE(Shown(menu().titelFarsi));
  EXPECT_FALSE(Shown(menu().titleEnglish));
  // The island turns 2 degrees a frame whatever the frame time; the scope keeps spinning.
  float y0 = menu().miniIsland->transform.localEulerAngles().y;
  float s0 = menu().snipeUI->transform.localEulerAngles().y;
  RunFrames(10, 1.0f / 30);
  // Ten frames of 2 degrees make 20, even at this longer frame time. DeltaAngle keeps that right
  // across a full turn: from 355 to 15 is still 20.
  float turned = engine::math::DeltaAngle(y0, menu().miniIsland->transform.localEulerAngles().y);
  EXPECT_NEAR(turned, 20, 0.01f);
  // Only some movement is asked of the scope, in either direction, so its speed can change without
  // breaking this.
  EXPECT_GT(std::abs(engine::math::DeltaAngle(s0, menu().snipeUI->transform.localEulerAngles().y)),
            1.0f);
}

TEST_F(MenuTest, TheBarIsFullFromNinetyPercentAndItsHolderStaysShown) {
  engine::Object* holder = engine::Object::Create("Holder");
  auto* bar =
      engine::Object::Create("Bar", &holder->transform)->AddComponent<engine::ui::UiImage>();
  // Hidden first, so that the check in the loop shows the call itself bringing the holder back.
  holder->SetActive(false);
  // Below 0.9 the fill is the progress itself, not stretched: 0.45 stays 0.45 and 0.89 stays 0.89.
  // From 0.9 on it jumps to 1.
  for (auto [progress, fill] :
       {std::pair{0.0f, 0.0f}, std::pair{0.45f, 0.45f}, std::pair{0.89f, 0.89f},
        std::pair{0.9f, 1.0f}, std::pair{0.95f, 1.0f}}) {
    engine::AsyncOperation op;
    op.progress = progress;
    game::menu::ShowLoadProgress(op, bar, holder);
    EXPECT_FLOAT_EQ(bar->fillAmount, fill) << progress;
    EXPECT_TRUE(holder->activeSelf());
  }
}

TEST_F(MenuTest, RandomPicksStayInsideTheirLists) {
  std::vector<engine::Ref<engine::Object>> objects;
  for (int i = 0; i < 3; ++i) objects.push_back(engine::Object::Create("o"));
  for (auto& o : objects) o->SetActive(false);
  // A pick leaves the earlier ones switched on, so the shown objects add up. With even odds, the
  // chance that fifty picks miss one of the three is about five in a billion.
  for (int i = 0; i < 50; ++i) game::menu::ActivateRandom(objects);
  int shown = 0;
  for (auto& o : objects) shown += o->activeSelf();
  EXPECT_EQ(shown, 3) << "fifty picks of three should reach every one";
  // An empty list has nothing to pick, so this call must simply return, and the character version
  // below gives null.
  game::menu::ActivateRandom({});
  EXPECT_EQ(game::menu::ActivateRandomCharacter({}), nullptr);
}

}  // namespace
}  // namespace menu_test
