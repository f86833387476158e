/*
 * Moves settings between the widgets, the saved record, the player options and the live mixers and
 * window. RefreshCanvas carries the stored values out to the widgets and mixers, and the change
 * handlers carry the player's choice back. SaveLoadSystem and its Data must exist before a refresh
 * or a music or sound change, since both are dereferenced unchecked. The widgets are optional, so
 * a panel may leave some of them out.
 */
#include "game/menu/SettingsPanelBase.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Window.h"
#include "game/save/PlayerOptions.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AudioManager.h"

namespace game {

void SettingsPanelBase::Fields(engine::FieldVisitor& v) {
  v("audioMixerMusic", audioMixerMusic);
  v("audioMixerSound", audioMixerSound);
  v("musicToggle", musicToggle);
  v("soundToggle", soundToggle);
  v("aimSensitivitySlider", aimSensitivitySlider);
  v("aimSensitivityText", aimSensitivityText);
  v("fullscreenToggle", fullscreenToggle);
  v("fullscreenRow", fullscreenRow);
}

void SettingsPanelBase::SetMixer(engine::AudioMixer* mixer, bool on) {
  if (!mixer) return;
  if (!mixer->SetFloat(kVolumeParameter, on ? kOnDb : kOffDb))
    engine::Log::Warning("Settings: mixer '" + mixer->name() + "' exposes no \"Sound\" volume");
}

void SettingsPanelBase::RefreshCanvas() {
  GameData& data = *SaveLoadSystem::Instance()->Data;
  bool music = data.GetMusic(), sound = data.GetSoundEffect();
  // A notifying set would reach OnMusicChanged and restart the music on each refresh.
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(music);
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(sound);
  // The toggles no longer call their handlers here, so the mixers are set directly.
  SetMixer(audioMixerMusic.get(), music);
  SetMixer(audioMixerSound.get(), sound);
  float aim = PlayerOptions::AimSensitivity();
  // log2 undoes the exp2 in OnAimSensitivityChanged: a multiplier of 4 puts the slider at 2, and 1
  // puts it at 0.
  if (aimSensitivitySlider) aimSensitivitySlider->SetValueWithoutNotify(std::log2(aim));
  ShowAimSensitivity(aim);
  bool window = engine::Window::IsOpen();
  if (fullscreenRow) fullscreenRow->SetActive(window);
  if (fullscreenToggle && window)
    fullscreenToggle->SetIsOnWithoutNotify(engine::Window::IsFullscreen());
}

void SettingsPanelBase::OnMusicChanged(engine::ui::Toggle* toggle) {
  if (!toggle) return;
  SaveLoadSystem::Instance()->Data->SetMusic(toggle->isOn);
  SetMixer(audioMixerMusic.get(), toggle->isOn);
  AudioManager* audio = AudioManager::instance.get();
  if (audio && audio->musicPlayer) audio->musicPlayer->Play();
}

void SettingsPanelBase::OnSoundChanged(engine::ui::Toggle* toggle) {
  if (!toggle) return;
  SaveLoadSystem::Instance()->Data->SetSoundEffect(toggle->isOn);
  SetMixer(audioMixerSound.get(), toggle->isOn);
}

void SettingsPanelBase::OnAimSensitivityChanged(float sliderValue) {
  PlayerOptions::SetAimSensitivity(std::exp2(sliderValue));
  // Shows the value read back from PlayerOptions, so the text matches what is held there and not
  // the raw slider position.
  ShowAimSensitivity(PlayerOptions::AimSensitivity());
}

void SettingsPanelBase::OnFullscreenChanged(engine::ui::Toggle* toggle) {
  if (!toggle || !engine::Window::IsOpen()) return;
  engine::Window::SetFullscreen(toggle->isOn);
  // The window is asked for its state after the switch, so if the request had no effect, the saved
  // option and the toggle both return to the real mode.
  PlayerOptions::SetFullscreen(engine::Window::IsFullscreen());
  toggle->SetIsOnWithoutNotify(engine::Window::IsFullscreen());
}

void SettingsPanelBase::ShowAimSensitivity(float multiplier) {
  if (!aimSensitivityText) return;
  char text[16];
  // The multiplication sign reads the same in both languages.
  std::snprintf(text, sizeof text, "%.2f\u00D7", multiplier);
  aimSensitivityText->text = text;
}

}  // namespace game
