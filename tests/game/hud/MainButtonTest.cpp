// The game's button on a bare canvas: shrinks on press, clicks, fires after its springy release
// wherever the pointer is let go, and keeps working while the game is paused.
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/GameTypes.h"
#include "game/hud/MainButton.h"
#include "game/services/AudioManager.h"
#include "tests/support/EngineFixture.h"

namespace hud_test {
namespace {

using engine::Vec2;
using game::MainButton;

class MainButtonTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
    // The screen size is fixed before the canvas is made, so that the pointer positions used by
    // the tests match the layout.
    engine::InputInjector::SetScreenSize({1920, 1080});
    engine::Object* canvas = engine::Object::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Object* o = engine::Object::Create("Button", &canvas->transform);
    auto* rt = engine::ui::RectTransform::Of(o);
    // Both anchors sit in the middle of the canvas, so the 200 by 100 button surrounds the
    // screen's centre at (960, 540). The point (100, 100), where one test lets go, is well outside
    // it.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {200, 100};
    o->AddComponent<engine::ui::UiImage>();
    button = o->AddComponent<MainButton>();
    button->onClick().AddListener([this] { ++clicks; });
    RunFrames(1);
  }
  float Scale() const { return button->transform().localScale().x; }
  // Every pointer change is followed by a frame, because the button sees input when a frame runs.
  void Down(Vec2 p) {
    engine::InputInjector::PointerDown(p);
    RunFrames(1);
  }
  // The pointer moves first and gets a frame of its own, so it has already left the button when
  // the release comes.
  void Up(Vec2 p) {
    engine::InputInjector::PointerMove(p);
    RunFrames(1);
    engine::InputInjector::PointerUp(p);
    RunFrames(1);
  }
  const Vec2 centre{960, 540};
  MainButton* button = nullptr;
  int clicks = 0;
};

TEST_F(MainButtonTest, ShrinksWhilePressedAndFiresOnlyAfterTheRelease) {
  Down(centre);
  RunSeconds(0.3f);
  EXPECT_NEAR(Scale(), MainButton::kPressedScale, 1e-3f);
  EXPECT_EQ(clicks, 0);
  Up(centre);
  EXPECT_EQ(clicks, 0) << "fires before its release has played";
  RunSeconds(0.1f);
  // The out-back ease overshoots the resting scale on the way.
  float peak = Scale();
  // The overshoot lasts a few frames and is gone once the scale settles at 1, so the highest value
  // is sampled frame by frame. These 12 frames and the 0.1 s before them make up 0.3 s, by which
  // time the click must have come, exactly once.
  for (int i = 0; i < 12; ++i) {
    RunFrames(1);
    peak = std::max(peak, Scale());
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(Scale(), 1, 1e-3f);
}

TEST_F(MainButtonTest, FiresWhenReleasedOffItself) {
  Down(centre);
  Up({100, 100});
  RunSeconds(0.3f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MainButtonTest, WorksWhilePaused) {
  // With the time scale at zero, anything that counts scaled time stands still, so the press and
  // release must run on unscaled time to finish.
  engine::Time::timeScale = 0;
  Down(centre);
  RunSeconds(0.3f);
  EXPECT_NEAR(Scale(), MainButton::kPressedScale, 1e-3f);
  Up(centre);
  RunSeconds(0.3f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MainButtonTest, DoesNothingWhenNotInteractable) {
  button->interactable = false;
  Down(centre);
  RunSeconds(0.3f);
  // The tolerance is much tighter than in the other tests, since no animation may touch the scale
  // at all.
  EXPECT_NEAR(Scale(), 1, 1e-6f);
  Up(centre);
  RunSeconds(0.3f);
  EXPECT_EQ(clicks, 0);
}

TEST_F(MainButtonTest, KeepsTheScaleItWasCreatedWith) {
  button->transform().SetLocalScale({2, 2, 1});
  // The button already woke in SetUp at scale 1, so Awake is called again to make it take 2 as its
  // resting scale. The pressed scale is then a multiple of that, and the release returns to 2
  // rather than 1.
  button->Awake();
  Down(centre);
  RunSeconds(0.3f);
  EXPECT_NEAR(Scale(), 2 * MainButton::kPressedScale, 1e-3f);
  Up(centre);
  RunSeconds(0.3f);
  EXPECT_NEAR(Scale(), 2, 1e-3f);
}

TEST_F(MainButtonTest, PressClicksThroughTheSoundService) {
  engine::Object* sound = engine::Object::Create("AudioManager");
  auto* source = sound->AddComponent<engine::AudioSource>();
  source->clip = engine::Asset<engine::AudioClip>(std::string("Audio/Click"));
  // Must not play by itself, or the sound heard after the press would prove nothing; the assertion
  // below makes sure of the silence.
  source->playOnAwake = false;
  auto* audio = sound->AddComponent<game::AudioManager>();
  audio->button = source;
  RunFrames(1);
  ASSERT_FALSE(source->isPlaying());
  Down(centre);
  // The pointer is still down here, so the sound belongs to the press and not to the click that
  // follows a release.
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace hud_test
