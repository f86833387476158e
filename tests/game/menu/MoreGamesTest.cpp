// The cross-promotion popup: filled once from the content file for the build's store, sliding
// in and out, sweeping by itself until touched, pulsing entries that open their store page; a
// missing or malformed list hides the menu's button with one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/MoreGameItem.h"
#include "game/menu/MoreGamePupUp.h"
#include "tests/game/menu/MenuFixture.h"

namespace menu_test {
namespace {

namespace fs = std::filesystem;
using game::MoreGameItem;
using game::MoreGamePupUp;

class MoreGamesTest : public MenuTest {
 protected:
  MoreGamePupUp& popup() { return *menu().moreGamPupUp; }
  // Lists the entries in child order, which the tests rely on when they compare item 0 with the
  // first record of a store's list. Children without a MoreGameItem are passed over.
  std::vector<MoreGameItem*> Items() {
    std::vector<MoreGameItem*> out;
    for (engine::Transform* t : popup().content->transform.children())
      if (auto* i = t->gameObject()->GetComponent<MoreGameItem>()) out.push_back(i);
    return out;
  }
  // A copy of the shipped content with the list file replaced (nullptr: removed).
  void UseList(const char* text) {
    // The process id keeps test processes running side by side out of each other's folders. Call
    // this before LoadMenu, so that the menu meets the replaced list when it starts.
    dir_ = fs::temp_directory_path() / ("ironpost-moregames-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::copy(testing_support::AssetsDir(), dir_, fs::copy_options::recursive);
    fs::remove(dir_ / "MoreGames.json");
    if (text) std::ofstream(dir_ / "MoreGames.json") << text;
    engine::Resources::SetRoot(dir_.string());
    // Without this, content cached from the earlier root could still be served in place of the new
    // files.
    engine::Resources::ClearCache();
  }
  void TearDown() override {
    MenuTest::TearDown();
    // An empty path means UseList was not called and the root never changed. Otherwise the shipped
    // root is put back before the folder goes, so later tests do not read from a deleted place.
    if (!dir_.empty()) {
      engine::Resources::SetRoot(testing_support::AssetsDir());
      engine::Resources::ClearCache();
      fs::remove_all(dir_);
    }
  }
  fs::path dir_;
};

TEST_F(MoreGamesTest, TheButtonSlidesThePopupInFilledOnceForTheStoreAndCloseSlidesItOut) {
  LoadMenu();
  ASSERT_TRUE(Shown(menu().moreGameButton));
  Tap(menu().moreGameButton.get());
  ASSERT_TRUE(Shown(popup().gameObject()));
  auto items = Items();
  ASSERT_EQ(items.size(), popup().googlePlayGameData.size());
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0]->gameNameText->text, popup().googlePlayGameData[0].GameName);
  EXPECT_NE(items[0]->gameIconImage->resolvedSprite(), nullptr);
  // Gives the slide time to finish; the panel must then rest within one pixel of its marker.
  RunSeconds(0.3f);
  engine::Object* panel = popup().moreGamePanel.get();
  EXPECT_NEAR(panel->transform.position().y, popup().showPanelPosition->transform.position().y, 1);
  // An entry opens its page.
  items[1]->OnGameClick();
  // Compares the whole list, so a click that opened two pages, or an address opened earlier by the
  // taps, fails as well.
  EXPECT_EQ(Opened(), std::vector<std::string>{popup().googlePlayGameData[1].GameUrl});
  Tap(Child(popup().gameObject(), "Safe/MoreGamePanel/CloseButton"));
  RunSeconds(0.3f);
  EXPECT_FALSE(Shown(popup().gameObject()));
  // Shown again: slid, not filled a second time.
  menu().OnMoreGameButton();
  RunFrames(2);
  // A second fill would append to the same content and double the count.
  EXPECT_EQ(Items().size(), items.size());
}

TEST_F(MoreGamesTest, EachStoreGetsItsOwnList) {
  LoadMenu();
  // The store has to change before the popup first opens, because the list is filled once and
  // later openings keep it.
  game::GameMultiLang::Instance->currentAppStore = game::GameMultiLang::AppStores::bazar;
  menu().OnMoreGameButton();
  RunFrames(2);
  ASSERT_FALSE(Items().empty());
  EXPECT_EQ(popup().moreGameData.size(), popup().bazarGameData.size());
  EXPECT_EQ(Items()[0]->moreGameUrl, popup().bazarGameData[0].GameUrl);
}

TEST_F(MoreGamesTest, TheSweepStopsAtATouchAndStartsOverAfterClosing) {
  LoadMenu();
  menu().OnMoreGameButton();
  RunSeconds(2);
  // The sweep moves 0.1 per second, so two seconds give 0.2. The tolerance of 0.02 is worth 0.2
  // seconds of sweep, which leaves room for a late start.
  EXPECT_NEAR(popup().autoScroll, 0.2f, 0.02f);
  engine::InputInjector::PointerDown({100, 100});
  RunFrames(1);
  EXPECT_FALSE(popup().isAutoScroll);
  // Read after the frame that handled the touch, so it is the position where the sweep stopped.
  float held = popup().autoScroll;
  engine::InputInjector::PointerUp({100, 100});
  RunSeconds(1);
  EXPECT_FLOAT_EQ(popup().autoScroll, held) << "it does not resume by itself";
  popup().CloseMoreGamePupUp();
  RunSeconds(0.3f);
  EXPECT_TRUE(popup().isAutoScroll);
  // Closing resets the position as well as the flag. That is why one second after reopening gives
  // 0.1 again and not a value counted on from the held one.
  EXPECT_FLOAT_EQ(popup().autoScroll, 0);
  menu().OnMoreGameButton();
  RunSeconds(1);
  EXPECT_NEAR(popup().autoScroll, 0.1f, 0.02f);
}

TEST_F(MoreGamesTest, EntriesPulseGently) {
  LoadMenu();
  menu().OnMoreGameButton();
  RunFrames(2);
  MoreGameItem* item = Items().at(0);
  // The lowest value starts above the expected peak of 1.05, so the first sample replaces it. The
  // samples cover 120 frames, so the peak and the low point need not fall on a known frame.
  float most = 1, least = 2;
  for (int i = 0; i < 120; ++i) {
    RunFrames(1);
    most = std::max(most, item->transform().localScale().x);
    least = std::min(least, item->transform().localScale().x);
  }
  EXPECT_NEAR(most, 1.05f, 0.005f);
  EXPECT_LT(least, 1.01f);
}

struct BadList {
  const char* name;
  const char* text;  // nullptr: no file
  // A fragment the log must contain, not the full line.
  const char* logged;
  friend void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }
};
class MoreGamesBadList : public MoreGamesTest, public testing::WithParamInterface<BadList> {};

TEST_P(MoreGamesBadList, HidesTheButtonWithOneLine) {
  // Must come before LoadMenu: the button's visibility is already decided when the test looks,
  // without the popup ever being opened.
  UseList(GetParam().text);
  LoadMenu();
  EXPECT_FALSE(Shown(menu().moreGameButton));
  // Exactly one line is allowed, so a report repeated each frame or once per faulty field would
  // fail.
  EXPECT_EQ(log.Count("More games:"), 1);
  EXPECT_TRUE(log.Contains(GetParam().logged));
}

// The cases go from the file down to its contents: absent, unparsable, wrong type, missing field,
// refused address. The last list is well formed but holds only a "myket" entry, which leaves
// nothing for the store the tests run with.
INSTANTIATE_TEST_SUITE_P(
    Lists, MoreGamesBadList,
    testing::Values(
        BadList{"Missing", nullptr, "is missing"}, BadList{"NotJson", "{oops", "not a JSON object"},
        BadList{"NotAList", "{\"playstore\": 3}", "\"playstore\" must be a list"},
        BadList{"NoName", "{\"playstore\": [{\"GameUrl\": \"https://a.example/\"}]}",
                "playstore[0].GameName must be a text"},
        BadList{"BadAddress",
                "{\"playstore\": [{\"GameName\": \"x\", \"GameUrl\": \"javascript:alert(1)\"}]}",
                "GameUrl must be an http or https address"},
        BadList{"NothingForThisStore",
                "{\"myket\": [{\"GameName\": \"x\", \"GameUrl\": \"https://a.example/\"}]}",
                "no game is listed for this store"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menu_test
