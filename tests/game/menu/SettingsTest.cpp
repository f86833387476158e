// The settings panels: music and sound really mute their mixers and stay in the record, the
// panels show the saved choices, the language switch reloads the menu in the new language, the
// aim sensitivity slider stores its own key, and the in-game panel's retry and home.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/content/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/hud/UIManager.h"
#include "game/localization/GameMultiLang.h"
#include "game/menu/GameSettingPanel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ToastCanvas.h"
#include "game/save/PlayerOptions.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "tests/game/menu/MenuFixture.h"

namespace menu_test {
namespace {

using game::PlayerOptions;
using game::SettingPanel;

// Reads a mixer's level in decibels: 0 is full volume and -80 is muted. Both mixers name the
// parameter "Sound", so only the mixer's own name tells music from effects.
float Volume(const char* mixer) {
  // A value no test expects, so a failed read cannot pass for 0 or -80.
  float db = 123;
  engine::AudioMixer* m = engine::AudioMixer::Find(mixer);
  if (!m || !m->GetFloat("Sound", db)) ADD_FAILURE() << "mixer " << mixer << " has no volume";
  return db;
}

class SettingsTest : public MenuTest {
 protected:
  // Goes through the real button, so LoadMenu has to come first. The checks in here are EXPECTs
  // because gtest's ASSERT macros need a function that returns void.
  SettingPanel& OpenSettings() {
    Tap(MenuControl("SettingButton"));
    EXPECT_TRUE(Shown(menu().settingPanel));
    return *menu().settingPanel->GetComponent<SettingPanel>();
  }
};

TEST_F(SettingsTest, MusicOffMutesTheMusicMixerKeepsTheChoiceAndRestartsTheMusic) {
  LoadMenu();
  SettingPanel& panel = OpenSettings();
  EXPECT_TRUE(panel.musicToggle->isOn);
  EXPECT_FLOAT_EQ(Volume("Music"), 0);
  game::AudioManager* audio = game::AudioManager::instance.get();
  ASSERT_TRUE(audio && audio->musicPlayer);
  // Lets the music run past the half second tested below. A position under 0.5 can then come only
  // from a restart, not from a track that has just begun.
  RunSeconds(1);
  Tap(panel.musicToggle->gameObject());
  EXPECT_FALSE(panel.musicToggle->isOn);
  EXPECT_FALSE(Record().GetMusic());
  EXPECT_FLOAT_EQ(Volume("Music"), -80);
  EXPECT_FLOAT_EQ(Volume("Sound"), 0) << "the effects stay on";
  EXPECT_TRUE(audio->musicPlayer->isPlaying()) << "the music source is started in both cases";
  EXPECT_LT(audio->musicPlayer->time(), 0.5f);
  Tap(panel.musicToggle->gameObject());
  EXPECT_TRUE(Record().GetMusic());
  EXPECT_FLOAT_EQ(Volume("Music"), 0);
}

TEST_F(SettingsTest, SoundOffMutesOnlyTheEffectsMixer) {
  LoadMenu();
  SettingPanel& panel = OpenSettings();
  Tap(panel.soundToggle->gameObject());
  EXPECT_FALSE(Record().GetSoundEffect());
  EXPECT_FLOAT_EQ(Volume("Sound"), -80);
  EXPECT_FLOAT_EQ(Volume("Music"), 0);
  Tap(panel.soundToggle->gameObject());
  EXPECT_FLOAT_EQ(Volume("Sound"), 0);
}

// The choices are written before the menu loads, and the mixers are read before the panel opens.
// This shows that the start of the menu applies them, without the panel being opened.
TEST_F(SettingsTest, TheSavedChoicesAreShownAndAppliedWhenTheMenuStarts) {
  Record().SetMusic(false);
  Record().SetSoundEffect(false);
  PlayerOptions::SetAimSensitivity(2);
  LoadMenu();
  EXPECT_FLOAT_EQ(Volume("Music"), -80);
  EXPECT_FLOAT_EQ(Volume("Sound"), -80);
  SettingPanel& panel = OpenSettings();
  EXPECT_FALSE(panel.musicToggle->isOn);
  EXPECT_FALSE(panel.soundToggle->isOn);
  // The slider holds a power of two and not the multiplier itself: 2 is 2^1, so it stands at 1.
  EXPECT_FLOAT_EQ(panel.aimSensitivitySlider->value, 1);
  EXPECT_EQ(panel.aimSensitivityText->text, "2.00×");
  // No window here: the fullscreen row stays out of the way.
  EXPECT_FALSE(Shown(panel.fullscreenRow));
}

TEST_F(SettingsTest, TheLanguageButtonsSwitchAndReloadTheMenu) {
  LoadMenu();
  SettingPanel& panel = OpenSettings();
  // The reloaded scene has the same name, so the name cannot show the reload. This Ref to the old
  // canvas turns false once that canvas is destroyed.
  engine::Ref<game::MainManuCanvas> before = &menu();
  Tap(Child(panel.gameObject(), "Safe/Box/LanguageRow/LanguageFa"));
  EXPECT_EQ(engine::Settings::GetString("_language", ""), "Fa");
  EXPECT_EQ(game::GameMultiLang::Instance->currentLanguage, game::GameMultiLang::Language::Farsi);
  // Waits for both halves of the reload: the old canvas gone and a new one registered as Instance.
  ASSERT_TRUE(RunUntil([&] { return !before && game::MainManuCanvas::Instance; }, 2));
  RunFrames(2);
  EXPECT_TRUE(Shown(menu().titelFarsi));
  EXPECT_FALSE(Shown(menu().titleEnglish));
  // The first panel went away with the old menu, so its reference must not be used from here on.
  SettingPanel& again = OpenSettings();
  EXPECT_TRUE(Shown(again.farsiMark)) << "the language in force is marked";
  EXPECT_FALSE(Shown(again.englishMark));
  // And back.
  again.OnLanguageChanged("En");
  RunFrames(3);
  EXPECT_TRUE(Shown(menu().titleEnglish));
  // A code that is no language changes nothing.
  engine::Ref<game::MainManuCanvas> now = &menu();
  // The codes are matched with their case: "Fa" is a language and "fa" is not. The canvas that is
  // still alive below shows that no reload took place.
  menu().settingPanel->GetComponent<SettingPanel>()->OnLanguageChanged("fa");
  RunFrames(2);
  EXPECT_TRUE(now);
  EXPECT_EQ(engine::Settings::GetString("_language", ""), "En");
}

TEST_F(SettingsTest, TheSwitchReachesTheLongLivedBannerToo) {
  LoadMenu();
  ASSERT_TRUE(game::AdManager::instance);
  // The banner belongs to the ad manager and outlives the menu, so the same object is read before
  // and after the switch.
  engine::Object* banner = game::AdManager::instance->customeBannerAd.get();
  // Looks the text up again at each call, so it gives what the banner shows at that moment.
  auto text = [&] { return Child(banner, "Banner/Text")->GetComponent<engine::ui::Text>()->text; };
  EXPECT_EQ(text(), *game::GameMultiLang::Traduction("banner_text"));
  std::string english = text();
  OpenSettings().OnLanguageChanged("Fa");
  RunFrames(3);
  // Both checks are needed: the next one alone would also pass if neither the banner nor the
  // translations had changed.
  EXPECT_NE(text(), english);
  EXPECT_EQ(text(), *game::GameMultiLang::Traduction("banner_text"));
}

TEST_F(SettingsTest, LinkButtonsOpenOnlyWebPagesAndSayWhenOneFails) {
  LoadMenu();
  SettingPanel& panel = OpenSettings();
  panel.OpenUrl("https://ironpost.example/privacy");
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://ironpost.example/privacy"});
  // The toast is hidden after the page that opened, so the one seen below comes from the refused
  // address.
  EXPECT_FALSE(game::ToastCanvas::Instance->shown());
  panel.OpenUrl("file:///etc/passwd");
  // The list still holds the https page alone, so the file address never reached the opener.
  EXPECT_EQ(Opened().size(), 1u);
  EXPECT_TRUE(game::ToastCanvas::Instance->shown()) << "a refused page is told";
}

TEST_F(SettingsTest, TheAimSliderStoresItsMultiplierAcrossItsWholeRange) {
  LoadMenu();
  SettingPanel& panel = OpenSettings();
  engine::Object* slider = panel.aimSensitivitySlider->gameObject();
  engine::ui::Rect track =
      Child(slider, "Track")->GetComponent<engine::ui::RectTransform>()->screenRect();
  // The ends of the track are 2^2 = 4 and 2^-2 = 0.25, and its middle is 2^0 = 1. The middle comes
  // last on purpose, as the stored value after the loop is checked against it.
  for (auto [at, multiplier, text] :
       {std::tuple{1.0f, 4.0f, "4.00×"}, std::tuple{0.0f, 0.25f, "0.25×"},
        std::tuple{0.5f, 1.0f, "1.00×"}}) {
    engine::Vec2 p{track.x + at * track.width, track.center().y};
    // Press and release get a frame each, so that the interface sees them as two events.
    engine::InputInjector::PointerDown(p);
    RunFrames(1);
    engine::InputInjector::PointerUp(p);
    RunFrames(1);
    EXPECT_NEAR(PlayerOptions::AimSensitivity(), multiplier, 0.01f) << "at " << at;
    EXPECT_EQ(panel.aimSensitivityText->text, text);
  }
  // 1.00 is stored as 100 hundredths. The fallback 0 would give away a key that was never written.
  EXPECT_EQ(engine::Settings::GetInt(PlayerOptions::kAimSensitivityKey, 0), 100);
}

struct StoredCase {
  float set;
  int stored;
  float read;
  friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << "set " << c.set; }
};
class AimOption : public MenuTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(AimOption, TheMultiplierIsKeptInHundredthsWithinItsRange) {
  PlayerOptions::SetAimSensitivity(GetParam().set);
  // The fallback -1 lies outside the stored range of 25 to 400, so a missing write cannot pass.
  EXPECT_EQ(engine::Settings::GetInt(PlayerOptions::kAimSensitivityKey, -1), GetParam().stored);
  EXPECT_FLOAT_EQ(PlayerOptions::AimSensitivity(), GetParam().read);
}

// 0.1 and 9 are held to the limits 25 and 400. 1.337 gives 133.7 hundredths and is rounded to 134,
// where cutting off would give 133. NaN compares false with both limits, so clamping alone would
// not catch it; it is stored as the default 100.
INSTANTIATE_TEST_SUITE_P(Values, AimOption,
                         testing::Values(StoredCase{1, 100, 1}, StoredCase{0.25f, 25, 0.25f},
                                         StoredCase{4, 400, 4}, StoredCase{0.1f, 25, 0.25f},
                                         StoredCase{9, 400, 4}, StoredCase{1.337f, 134, 1.34f},
                                         StoredCase{std::nanf(""), 100, 1}));

// The limits hold on reading as well as on writing: a stored -50 would mean -0.5 and reads as
// 0.25. Text that is no number falls back to the default 1 and not to a limit.
TEST_F(MenuTest, AnAbsentOrDamagedAimKeyReadsAsOneOrItsNearestLimit) {
  EXPECT_FLOAT_EQ(PlayerOptions::AimSensitivity(), 1);
  engine::Settings::SetInt(PlayerOptions::kAimSensitivityKey, -50);
  EXPECT_FLOAT_EQ(PlayerOptions::AimSensitivity(), 0.25f);
  engine::Settings::SetString(PlayerOptions::kAimSensitivityKey, "fast");
  EXPECT_FLOAT_EQ(PlayerOptions::AimSensitivity(), 1);
}

// ---- the in-game panel ----------------------------------------------------------------------

class GameSettingsTest : public MenuTest {
 protected:
  // Starts level 1 and pauses it through the interface. The level number must be set before the
  // scene loads, and the two frames let UIManager come up before its Instance is used. The game is
  // left at time scale 0, which the tests build on.
  game::GameSettingPanel& Pause() {
    engine::Settings::SetInt("CurrentLevel", 1);
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("LevelMode"));
    RunFrames(2);
    game::UIManager::Instance->OnPauseButton();
    RunFrames(2);
    auto* panel = engine::Object::FindObjectOfType<game::GameSettingPanel>();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
};

TEST_F(GameSettingsTest, ThePausePanelShowsTheSavedChoicesAndMutesTheSameMixers) {
  // Set before Pause loads the level, so the muted mixer below shows that the saved choice is
  // applied in the level too.
  Record().SetSoundEffect(false);
  game::GameSettingPanel& panel = Pause();
  EXPECT_TRUE(panel.musicToggle->isOn);
  EXPECT_FALSE(panel.soundToggle->isOn);
  EXPECT_FLOAT_EQ(Volume("Sound"), -80);
  // The toggles work while the game is paused.
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
  Tap(panel.musicToggle->gameObject());
  EXPECT_FLOAT_EQ(Volume("Music"), -80);
  EXPECT_FALSE(Record().GetMusic());
}

TEST_F(GameSettingsTest, RetryRestartsTheLevelAtFullSpeed) {
  game::GameSettingPanel& panel = Pause();
  // Retry loads a scene of the same name, so the restart is seen by the old manager going away and
  // a new one taking its place.
  engine::Ref<game::GameManager> before = game::GameManager::Instance;
  Tap(Child(panel.gameObject(), "Safe/Box/ButtonRow/RetryButton"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  ASSERT_TRUE(RunUntil([&] { return !before && game::GameManager::Instance; }, 2));
  EXPECT_EQ(ActiveScene(), "LevelMode");
}

TEST_F(GameSettingsTest, HomeGoesToTheMainMenuWhichRunsAtFullSpeed) {
  game::GameSettingPanel& panel = Pause();
  Tap(Child(panel.gameObject(), "Safe/Box/ButtonRow/HomeButton"));
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "MainMenu"; }, 2));
  // The pause left the time scale at 0. The menu gets two frames to start before the scale is
  // read.
  RunFrames(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
}

}  // namespace
}  // namespace menu_test
