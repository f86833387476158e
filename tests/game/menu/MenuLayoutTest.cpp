// The front screens on phone-shaped screens and in both languages: everything a player reads or
// touches stays inside the safe area, controls never cover each other or the advertiser's
// banner, they stay large enough for a thumb, and every text is in the player's language.
#include <gtest/gtest.h>

#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/menu/MoreGamePupUp.h"
#include "game/services/AdManager.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/support/ScreenChecks.h"

namespace menu_test {
namespace {

using engine::ui::Rect;
using testing_support::Inside;

struct Screen {
  const char* name;
  engine::Vec2 size;
  Rect safe;  // pixels; empty: the whole screen
  // GoogleTest finds this by its name and signature and prints the screen's name in failures
  // instead of the raw bytes.
  friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

class MenuLayoutTest : public MenuTest, public testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Comes after the base set-up, which sets 1920x1080 and would otherwise overwrite this size,
    // and before a test loads the menu.
    engine::InputInjector::SetScreenSize(GetParam().size);
    if (GetParam().safe.width > 0) engine::ui::SafeArea::Set(GetParam().safe);
  }
  void TearDown() override {
    // The safe area is global state, so a notch left set would shift the layout of whichever test
    // runs next in this process.
    engine::ui::SafeArea::Clear();
    MenuTest::TearDown();
  }
  Rect SafeRect() const {
    const Screen& s = GetParam();
    return s.safe.width > 0 ? s.safe : Rect{0, 0, s.size.x, s.size.y};
  }
  static Rect RectOf(const engine::Object* o) {
    return o->GetComponent<engine::ui::RectTransform>()->screenRect();
  }
  // Half a pixel of touch is no overlap.
  static bool Overlap(const Rect& a, const Rect& b) {
    // Only a is shrunk, by half a pixel on each side. A control spanning x 0 to 100 is tested as
    // 0.5 to 99.5, so a neighbour starting at 99.7 passes and one starting at 99 fails.
    return testing_support::Overlap({a.x + 0.5f, a.y + 0.5f, a.width - 1, a.height - 1}, b);
  }
  // The smallest allowed side is 9% of the screen's height: 97.2 pixels at 1080 and 64.8 at 720.
  float MinButton() const { return 0.09f * GetParam().size.y; }
  // Checks each item against the safe area and each pair once, since j starts past i. Items in one
  // call must be siblings in the layout sense: a box passed along with its own buttons would be
  // reported as covering them.
  void ExpectLayout(const std::vector<engine::Object*>& items) {
    Rect safe = SafeRect();
    for (size_t i = 0; i < items.size(); ++i) {
      ASSERT_TRUE(Shown(items[i])) << (items[i] ? items[i]->name : "a missing element");
      Rect r = RectOf(items[i]);
      EXPECT_TRUE(Inside(r, safe)) << items[i]->name << " leaves the safe area";
      for (size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(Overlap(r, RectOf(items[j])))
            << items[i]->name << " covers " << items[j]->name;
      if (items[i]->GetComponent<engine::ui::Selectable>()) {
        // The shorter side counts, so a 400 x 90 button fails on a 1080-pixel-high screen. Items
        // without a Selectable, such as titles and boxes, have no minimum size.
        EXPECT_GE(std::min(r.width, r.height), MinButton())
            << items[i]->name << " is too small: " << r.width << " x " << r.height;
      }
    }
  }
  // The controls below a panel (close buttons, toggles, sliders, buttons) all fit.
  void ExpectControlsFit(engine::Object* panel) {
    std::vector<engine::Object*> controls;
    for (auto* s : panel->GetComponentsInChildren<engine::ui::Selectable>()) {
      // Buttons of a row are checked with their row; the handle rides its slider.
      if (s->gameObject()->name == "Handle") continue;
      controls.push_back(s->gameObject());
    }
    // An empty list would pass ExpectLayout without checking anything, so a panel whose controls
    // are gone must fail here.
    ASSERT_FALSE(controls.empty());
    ExpectLayout(controls);
  }
};

TEST_P(MenuLayoutTest, TheMainMenuFitsAndKeepsClearOfTheBanner) {
  LoadMenu();
  // Exactly one title goes into the list. If neither is shown, the Farsi one is picked and the
  // check in ExpectLayout fails on it.
  engine::Object* title =
      Shown(menu().titleEnglish) ? menu().titleEnglish.get() : menu().titelFarsi.get();
  std::vector<engine::Object*> items{title};
  for (const char* n : {"LevelModeButton", "HunterModeButton", "IslandModeButton", "SettingButton",
                        "RateButton", "MoreGameButton", "QuitButton"})
    items.push_back(MenuControl(n));
  ExpectLayout(items);
  // The spot is meant to share the title's area, so it is left out of items, where that overlap
  // would count as a failure.
  EXPECT_TRUE(Inside(RectOf(MenuControl("HiddenTitleSpot")), RectOf(title)) ||
              Overlap(RectOf(MenuControl("HiddenTitleSpot")), RectOf(title)))
      << "the hidden spot lies on the title";
  ASSERT_TRUE(game::AdManager::instance && game::AdManager::instance->customeBannerAd);
  // The banner is compared with the items separately, which keeps it free of the safe area and
  // size rules that ExpectLayout applies.
  engine::Object* banner = Child(game::AdManager::instance->customeBannerAd.get(), "Banner");
  ASSERT_TRUE(Shown(banner)) << "the menu shows the banner";
  for (engine::Object* o : items)
    EXPECT_FALSE(Overlap(RectOf(o), RectOf(banner))) << "the banner covers " << o->name;
}

TEST_P(MenuLayoutTest, EveryPopupFitsTheSafeArea) {
  LoadMenu({{"LastLevel", 5}});
  menu().ShowPupUpHunterMode();
  RunFrames(1);
  ExpectControlsFit(menu().PupUpHunterMode.get());
  // The box gets a call of its own because it encloses the controls checked just before.
  ExpectLayout({Child(menu().PupUpHunterMode.get(), "Safe/Box")});
  menu().OnClosePupUpHunterMode();
  // The popup is switched on directly, so this covers its layout and not the route by which a
  // player reaches it.
  menu().ratePupUp->SetActive(true);
  RunFrames(1);
  ExpectControlsFit(menu().ratePupUp.get());
  menu().OnCloseRatePupUp();
  menu().OnSettingButton();
  RunFrames(2);
  ExpectLayout({Child(menu().settingPanel.get(), "Safe/Box")});
  // The header and each row are checked as separate groups, so controls are compared within their
  // group and not across rows.
  ExpectControlsFit(Child(menu().settingPanel.get(), "Safe/Box/Header"));
  for (const char* row : {"MusicRow", "SoundRow", "AimRow", "LanguageRow"})
    ExpectControlsFit(Child(menu().settingPanel.get(), std::string("Safe/Box/") + row));
  menu().settingPanel->SetActive(false);
  menu().OnMoreGameButton();
  // The panel slides in, and its rectangle means little until it has come to rest.
  RunSeconds(0.4f);
  ExpectLayout({menu().moreGamPupUp->moreGamePanel.get()});
}

// The first two screens leave the safe area unset, while the tall one sets it to the full screen,
// so both routes to a whole-screen layout are run. The notched one keeps x from 110 to 2300 and y
// from 50 to 1080, a 2190 x 1030 area.
INSTANTIATE_TEST_SUITE_P(
    Phones, MenuLayoutTest,
    testing::Values(Screen{"Reference1920x1080", {1920, 1080}, {}},
                    Screen{"Window1280x720", {1280, 720}, {}},
                    Screen{"Notch2340x1080", {2340, 1080}, {110, 50, 2340 - 110 - 40, 1080 - 50}},
                    Screen{"Tall2400x1080", {2400, 1080}, {0, 0, 2400, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- language -------------------------------------------------------------------------------

using testing_support::IsFarsi;
using testing_support::IsLatin;

class MenuLanguageTest : public MenuTest, public testing::WithParamInterface<const char*> {
 protected:
  bool farsi() const { return std::string(GetParam()) == "Fa"; }
  // Fails for each visible text holding a letter of the other language's script. The screen's name
  // only labels the failures.
  void ExpectOnlyTheLanguage(const std::string& screen) {
    int shown = 0;
    for (engine::ui::Text* t : engine::Object::FindObjectsOfType<engine::ui::Text>()) {
      if (!t->enabled() || t->text.empty()) continue;
      // Ends up holding a switched-off canvas, or null if there is none. The walk goes on past
      // enabled canvases up to the root, so a text under an enabled canvas nested in a disabled
      // one is skipped as well.
      engine::ui::Canvas* canvas = nullptr;
      for (engine::Transform* p = &t->transform(); p && !canvas; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<engine::ui::Canvas>(); c && !c->enabled())
          canvas = c;
      if (canvas) continue;  // a canvas switched off draws nothing
      // A language button says its language's own name.
      std::string parent =
          t->transform().parent() ? t->transform().parent()->gameObject()->name : "";
      if (parent == "LanguageEn" || parent == "LanguageFa") continue;
      ++shown;
      for (char32_t c : engine::ui::DecodeUtf8(t->text))
        if (farsi() ? IsLatin(c) : IsFarsi(c)) {
          ADD_FAILURE() << screen << ": '" << t->gameObject()->name << "' shows \"" << t->text
                        << "\"";
          // One report per text is enough; without this a wrong sentence would add a failure for
          // every letter.
          break;
        }
    }
    // Guards against a screen that passes because nothing on it was read.
    EXPECT_GT(shown, 0) << screen;
  }
};

TEST_P(MenuLanguageTest, EveryFrontScreenSpeaksThePlayersLanguage) {
  // Must be stored before the scene loads, so that the texts are set up in this language from the
  // start.
  engine::Settings::SetString("_language", GetParam());
  LoadMenu({{"LastLevel", 5}});
  ExpectOnlyTheLanguage("main menu");
  menu().ShowPupUpHunterMode();
  RunFrames(1);
  ExpectOnlyTheLanguage("survival popup");
  menu().OnClosePupUpHunterMode();
  menu().ShowPupUpIslandMode();
  RunFrames(1);
  ExpectOnlyTheLanguage("island popup");
  menu().OnClosePupUpIslandMode();
  menu().ratePupUp->SetActive(true);
  RunFrames(1);
  ExpectOnlyTheLanguage("rate popup");
  menu().OnCloseRatePupUp();
  menu().OnSettingButton();
  RunFrames(1);
  ExpectOnlyTheLanguage("settings");
  // Each screen is closed before the next one opens, so a wrong text is reported under the screen
  // it belongs to.
  menu().settingPanel->SetActive(false);
  menu().OnMoreGameButton();
  RunSeconds(0.4f);
  ExpectOnlyTheLanguage("more games");
  menu().moreGamPupUp->CloseMoreGamePupUp();
  RunSeconds(0.4f);
  menu().OnLevelMode();
  RunFrames(3);
  ExpectOnlyTheLanguage("loading");
}

TEST_P(MenuLanguageTest, TheStandInsSpeakThePlayersLanguage) {
  engine::Settings::SetString("_language", GetParam());
  // These scenes are loaded directly, without passing through the menu, so the stored language is
  // all they have to go by.
  for (const char* scene : {"IslandMode", "SurvivalMode"}) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
    RunFrames(2);
    ExpectOnlyTheLanguage(scene);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuLanguageTest, testing::Values("En", "Fa"));

}  // namespace
}  // namespace menu_test
