// The HUD on phone-shaped screens: everything a player reads or touches stays inside the safe
// area, the top bar's pieces never cover each other, and the controls stay large enough for a
// thumb.
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/campaign/hud/HudFixture.h"
#include "tests/support/ScreenChecks.h"

namespace hud_test {
namespace {

using engine::ui::Rect;
using testing_support::Inside;
using testing_support::Overlap;

// One device shape. It is the test parameter, and PrintTo makes a failure show the name in place
// of raw bytes.
struct Screen {
  const char* name;
  engine::Vec2 size;
  Rect safe;  // pixels; empty: the whole screen
  friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

class HudLayoutTest : public HudTest, public testing::WithParamInterface<Screen> {
 protected:
  // The base class sets 1920x1080, so the device's own size has to come after it. Both size and
  // safe area are in place before a test loads the scene.
  void SetUp() override {
    HudTest::SetUp();
    const Screen& s = GetParam();
    engine::InputInjector::SetScreenSize(s.size);
    if (s.safe.width > 0) engine::ui::SafeArea::Set(s.safe);
  }
  Rect SafeRect() const {
    const Screen& s = GetParam();
    return s.safe.width > 0 ? s.safe : Rect{0, 0, s.size.x, s.size.y};
  }
  Rect RectOf(const engine::Object* o) {
    return o->GetComponent<engine::ui::RectTransform>()->screenRect();
  }
  // Checks each item against the safe area and each pair once, as j starts past i: four items make
  // six pairs. Overlap is tested only within one list, so elements meant to lie on top of each
  // other belong in separate calls.
  void ExpectLayout(const std::vector<engine::Object*>& items, float minButton) {
    Rect safe = SafeRect();
    for (size_t i = 0; i < items.size(); ++i) {
      ASSERT_TRUE(Shown(items[i])) << (items[i] ? items[i]->name : "a missing element");
      Rect r = RectOf(items[i]);
      EXPECT_TRUE(Inside(r, safe)) << items[i]->name << " leaves the safe area";
      for (size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(Overlap(r, RectOf(items[j])))
            << items[i]->name << " covers " << items[j]->name;
      if (items[i]->GetComponent<engine::ui::Selectable>()) {
        // Only selectable items have a minimum size, and the shorter side decides. With
        // MinButton() that is 97.2 pixels on a screen 1080 high and 64.8 on one 720 high; a
        // minimum of 0 turns the check off.
        EXPECT_GE(std::min(r.width, r.height), minButton) << items[i]->name << " is too small";
      }
    }
  }
  // A thumb-sized target: about 9% of the screen's height.
  float MinButton() const { return 0.09f * GetParam().size.y; }
};

TEST_P(HudLayoutTest, StartMenuFitsTheSafeArea) {
  // The list below includes the shop tutorial panel, which must be on screen, so the level chosen
  // here has to be one whose start menu shows it.
  LoadLevel(2);
  engine::Object* start = ui().startMenu.get();
  engine::Object* hud = Child(menu().gameObject(), "Safe");
  ExpectLayout(
      {Child(hud, "PlayerCard"), Child(hud, "TimerPanel"), Child(hud, "TimeStars"),
       ui().starItem.get(), ui().coinIcon->transform.parent()->gameObject(),
       Child(start, "PlayButton"), Child(start, "LevelsButton"), Child(start, "ShopButton"),
       Child(start, "LeaderboardButton"), ui().shopTutorialPanel.get()},
      MinButton());
}

TEST_P(HudLayoutTest, FightingHudFitsTheSafeArea) {
  // The three slots are filled because every weapon slot's item joins the list below and must be
  // on screen.
  LoadLevel(1, {{"Slot1", 1}, {"Slot2", 2}, {"Slot3", 3}});
  PlayToSupply();
  engine::Object* box = Child(menu().supplyPanel.get(), "Box");
  ExpectLayout({Child(box, "HatButton"), Child(box, "ShieldButton"), Child(box, "FreeCoinButton"),
                Child(box, "GoButton")},
               MinButton());
  menu().ShowSupply(false);
  RunFrames(2);
  engine::Object* hud = Child(menu().gameObject(), "Safe");
  std::vector<engine::Object*> items{Child(hud, "PlayerCard"),
                                     Child(hud, "TimerPanel"),
                                     Child(hud, "TimeStars"),
                                     Child(hud, "WavePanel"),
                                     Child(hud, "GuidePanel"),
                                     menu().pauseButton.get(),
                                     ui().coinIcon->transform.parent()->gameObject()};
  for (auto& s : menu().weaponSlotList) items.push_back(s.item.get());
  ExpectLayout(items, MinButton());
  // The reticle keeps the middle of the screen.
  Rect aim = RectOf(ui().aim.get());
  // The centre is taken as a fraction of the whole screen, not of the safe area. On the notched
  // phone the safe area runs from x = 110 to 2300, so its middle, 1205, is 0.515 of the width and
  // would miss the 0.01 tolerance.
  engine::Vec2 c = aim.center() / GetParam().size;
  EXPECT_NEAR(c.x, 0.5f, 0.01f);
  EXPECT_NEAR(c.y, 0.5f, 0.01f);
  for (engine::Object* o : items) EXPECT_FALSE(Overlap(aim, RectOf(o))) << o->name;
  // Touches on the battlefield reach the fight: nothing of the HUD catches them there.
  engine::Vec2 size = GetParam().size;
  // The points are fractions of the screen, scaled to each device. The first lies under the
  // reticle, so the reticle itself must not catch touches either.
  for (engine::Vec2 f : {engine::Vec2(0.5f, 0.5f), engine::Vec2(0.3f, 0.6f),
                         engine::Vec2(0.7f, 0.4f), engine::Vec2(0.5f, 0.2f)}) {
    auto hits = engine::ui::EventSystem::RaycastAll(f * size);
    EXPECT_TRUE(hits.empty()) << "a touch at (" << f.x << ", " << f.y << ") lands on "
                              << (hits.empty() ? "" : hits.front().object->name);
  }
}

TEST_P(HudLayoutTest, ResultScreensFitTheSafeArea) {
  LoadLevel(1);
  gm().GameWin();
  // The continue button is the last to appear, so both buttons are up once it shows.
  ASSERT_TRUE(RunUntil([this] { return Shown(win().buttonNoAd); }, 8));
  ExpectLayout({Child(win().gameObject(), "Box"), ui().coinIcon->transform.parent()->gameObject()},
               0);
  // A separate call, so that the buttons may lie over the box.
  ExpectLayout({win().buttonAd.get(), win().buttonNoAd.get()}, MinButton());
}

// The first two screens leave the safe area empty and never call SafeArea::Set. The tall one
// passes its full size, so the explicit path is covered without any inset, and the notched one
// loses 110 and 40 pixels at its sides and 50 of its height.
INSTANTIATE_TEST_SUITE_P(
    Phones, HudLayoutTest,
    testing::Values(Screen{"Reference1920x1080", {1920, 1080}, {}},
                    Screen{"Window1280x720", {1280, 720}, {}},
                    Screen{"Notch2340x1080", {2340, 1080}, {110, 50, 2340 - 110 - 40, 1080 - 50}},
                    Screen{"Tall2400x1080", {2400, 1080}, {0, 0, 2400, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hud_test
