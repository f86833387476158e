// What the campaign scene shows is in the player's language on every screen: no Latin letters
// on a Farsi screen, no Farsi on an English one (numbers are both).
#include "engine/content/Settings.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/campaign/shop/GunSelection.h"
#include "game/campaign/shop/ShopManager.h"
#include "game/services/AdManager.h"
#include "tests/game/campaign/hud/HudFixture.h"
#include "tests/support/ScreenChecks.h"

namespace hud_test {
namespace {

using testing_support::IsFarsi;
using testing_support::IsLatin;

// Runs each test once per language code. Every test walks through some screens and calls
// ExpectOnlyTheLanguage at each stop, with a label that tells the stops apart in a failure.
class LanguageOnScreenTest : public HudTest, public testing::WithParamInterface<const char*> {
 protected:
  bool farsi() const { return std::string(GetParam()) == "Fa"; }
  // Every text on screen now, with the letters of the other language.
  void ExpectOnlyTheLanguage(const std::string& screen) {
    int shown = 0;
    for (engine::ui::Text* t : engine::Object::FindObjectsOfType<engine::ui::Text>()) {
      if (!t->enabled() || t->text.empty()) continue;
      ++shown;
      // Letters are compared as code points, because a Farsi letter takes more than one byte in
      // UTF-8. The first foreign letter ends the loop, so a text is reported once however many it
      // holds.
      for (char32_t c : engine::ui::DecodeUtf8(t->text)) {
        bool foreign = farsi() ? IsLatin(c) : IsFarsi(c);
        if (foreign) {
          ADD_FAILURE() << screen << ": '" << t->gameObject()->name << "' shows \"" << t->text
                        << "\"";
          break;
        }
      }
    }
    // Without this a screen that shows no text at all would pass.
    EXPECT_GT(shown, 0) << screen;
  }
};

TEST_P(LanguageOnScreenTest, EveryScreenOfALevel) {
  // Set before the scene loads, so its texts are built in this language from their first frame.
  engine::Settings::SetString("_language", GetParam());
  LoadLevel(1);
  if (game::AdManager::instance) game::AdManager::instance->ShowBanner();
  ExpectOnlyTheLanguage("start menu and banner");
  PlayToSupply();
  ExpectOnlyTheLanguage("supply panel");
  menu().OnGetShield();  // too few coins: the video offer
  ExpectOnlyTheLanguage("video offer");
  menu().ShowSupply(false);
  RunSeconds(1);
  ExpectOnlyTheLanguage("fight");
  ui().OnPauseButton();
  ExpectOnlyTheLanguage("pause");
  ui().OnResumeButton();
  gm().GameWin();
  // The double button appears only after the reward has been counted, so the final reward text is
  // on screen when the check runs.
  ASSERT_TRUE(RunUntil([this] { return Shown(win().buttonAd); }, 8));
  ExpectOnlyTheLanguage("win screen");
}

TEST_P(LanguageOnScreenTest, TheShopsTabs) {
  engine::Settings::SetString("_language", GetParam());
  LoadLevel(1);
  Tap(Child(ui().startMenu.get(), "ShopButton"));
  auto* shop = engine::Object::FindObjectOfType<game::ShopManager>();
  ASSERT_TRUE(shop);
  RunFrames(2);
  ExpectOnlyTheLanguage("guns tab");
  // The selection alone changes what the tab shows, so the texts are checked again for a gun that
  // is not owned.
  engine::Object::FindObjectOfType<game::GunSelection>()->SelectGun(4);
  ExpectOnlyTheLanguage("a gun for sale");
  shop->OnCharacterSelectionBtn();
  RunFrames(2);
  ExpectOnlyTheLanguage("characters tab");
}

TEST_P(LanguageOnScreenTest, TheLoseScreen) {
  engine::Settings::SetString("_language", GetParam());
  LoadLevel(2);
  gm().TapToPlay();
  RunSeconds(1);
  gm().GameOver();
  ASSERT_TRUE(RunUntil([this] { return Shown(lose().gameObject()); }, 4));
  // Gives the lose screen a second to settle after it first appears, so the check does not look at
  // its opening frame.
  RunSeconds(1);
  ExpectOnlyTheLanguage("lose screen");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageOnScreenTest, testing::Values("En", "Fa"));

}  // namespace
}  // namespace hud_test
