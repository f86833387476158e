#pragma once
// Plays a clip, and any number of overlapping one-shot clips, in 2D.
//
// Playback runs on real (unscaled) time, so sound goes on while the game is paused, and it is
// the same with or without a sound card: isPlaying and time follow the clip's length at the
// source's pitch (a 1 s clip at pitch 2 plays for 0.5 s).
//
// isPlaying is true while the clip started by Play() sounds, or while any one-shot of this
// source sounds, and false while paused. So "play a hit one-shot unless the source is already
// playing" lets one hit sound at a time. Stop() and Pause() act on the one-shots too.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  Asset<AudioClip> clip;
  bool playOnAwake = true;
  bool loop = false;
  float volume = 1;   // 0..1
  float pitch = 1;    // playback speed, 0..3
  bool mute = false;  // keeps playing, silently
  // A mixer group: "Music", or "Mixer/Group"; "" plays straight to the output.
  std::string outputAudioMixerGroup;

  void Fields(FieldVisitor& v) override;

  // Plays clip from the start (restarting it if it is playing).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays c once over whatever this source plays; overlapping one-shots all sound.
  void PlayOneShot(AudioClip* c, float volumeScale = 1);
  void PlayOneShot(const Asset<AudioClip>& c, float volumeScale = 1);
  void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);

  bool isPlaying() const;
  // Position of the clip started by Play(), in seconds of the clip.
  float time() const { return float(time_); }
  void SetTime(float seconds);
  // One-shots still sounding.
  int oneShotCount() const { return int(oneShots_.size()); }
  // The group outputAudioMixerGroup names (null if none or unknown).
  AudioMixerGroup* mixerGroup();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal: advances playback by dt seconds of real time and updates the voices.
  void Advance(float dt);

 private:
  struct OneShot {
    uint32_t voice;
    std::shared_ptr<AudioClip> clip;
    double time;
    float volumeScale;
    float sentGain;
  };
  float Gain();
  float Pitch() const;
  void StartOneShot(std::shared_ptr<AudioClip> c, float volumeScale);
  void SendAll(int op);

  std::shared_ptr<AudioClip> playing_;  // the clip Play() started
  uint32_t voice_ = 0;
  double time_ = 0;
  bool paused_ = false;
  float sentGain_ = -1, sentPitch_ = 1;
  bool sentLoop_ = false;
  std::vector<OneShot> oneShots_;
  // Cached group lookup.
  AudioMixerGroup* group_ = nullptr;
  std::string groupName_;
  unsigned groupGeneration_ = 0;
  size_t index_ = 0;  // in the list of every source
};

}  // namespace engine
