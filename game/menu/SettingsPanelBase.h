#pragma once
// What the main menu's and the in-game settings panels share: music and sound toggles that
// mute the two mixers (their exposed "Sound" volume: 0 dB on, -80 dB off) and keep the choice
// in the saved record, the aim-sensitivity slider (a power of two: -2..2 is 0.25x..4x) and, on
// the desktop, the fullscreen toggle (its row hidden when there is no window).
#include "engine/audio/AudioMixer.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace game {

class SettingsPanelBase : public engine::Component {
 public:
  static constexpr float kOnDb = 0;
  static constexpr float kOffDb = -80;
  static constexpr const char* kVolumeParameter = "Sound";

  engine::Asset<engine::AudioMixer> audioMixerMusic;
  engine::Asset<engine::AudioMixer> audioMixerSound;
  engine::Ref<engine::ui::Toggle> musicToggle;
  engine::Ref<engine::ui::Toggle> soundToggle;
  engine::Ref<engine::ui::Slider> aimSensitivitySlider;  // value = log2 of the multiplier
  engine::Ref<engine::ui::Text> aimSensitivityText;      // "1.00×"
  engine::Ref<engine::ui::Toggle> fullscreenToggle;
  engine::Ref<engine::Object> fullscreenRow;  // hidden without a desktop window

  void Fields(engine::FieldVisitor& v) override;

  // The toggles and the slider show the saved choices (without calling their handlers); the
  // mixers follow the saved flags.
  virtual void RefreshCanvas();
  // Saved isMusicOn = the toggle's state; the music mixer on or off; the music source restarts.
  void OnMusicChanged(engine::ui::Toggle* toggle);
  // Saved isSFXOn = the toggle's state; the effects mixer on or off.
  void OnSoundChanged(engine::ui::Toggle* toggle);
  // From the slider: stores 2^value as the aim multiplier and shows it.
  void OnAimSensitivityChanged(float sliderValue);
  void OnFullscreenChanged(engine::ui::Toggle* toggle);

  // A mixer's volume for a flag.
  static void SetMixer(engine::AudioMixer* mixer, bool on);

 private:
  void ShowAimSensitivity(float multiplier);
};

}  // namespace game
