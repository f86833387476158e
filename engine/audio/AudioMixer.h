#pragma once
// Mixers: trees of named groups ("Master" at the root) with volumes in decibels, and exposed
// parameters that set a group's volume by name: mixer->SetFloat("Sound", -80) silences it.
// Loaded by resource path ("Audio/Mixers/Music", a JSON file) or made in code.
//   { "name": "Music", "groups": [ { "name": "Music", "parent": "Master", "volume": 0 } ],
//     "exposed": { "Sound": "Master" } }
// Sources name their group by outputAudioMixerGroup: "Group", or "Mixer/Group" when several
// mixers have a group of that name.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  // Own volume in dB; at or below -80 dB the group is silent.
  float volume() const { return volumeDb_; }
  void SetVolume(float db);
  // Product of the linear gains of this group and its parents.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  float volumeDb_ = 0;
  float defaultDb_ = 0;
};

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;
  // 10^(dB/20); 0 at or below -80 dB.
  static float DbToGain(float db);
  static float GainToDb(float gain);

  // A mixer made in code, known by name until the engine resets.
  static std::shared_ptr<AudioMixer> Create(std::string name);
  // A known mixer by name; otherwise loads "Audio/Mixers/<name>". Null if none.
  static AudioMixer* Find(const std::string& name);
  // "Group" (first mixer that has it, after loading every mixer under Audio/Mixers/) or
  // "Mixer/Group". Null if none.
  static AudioMixerGroup* FindGroupByPath(const std::string& path);
  // Bumped when mixers come and go, so cached group pointers can be checked.
  static unsigned Generation();
  // Every known mixer back to its content values; code-made mixers are forgotten.
  static void ResetAll();

  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  AudioMixerGroup* master() const { return groups_.front().get(); }
  // A new group under parent (a group name; "" means Master). Null if the name is taken or the
  // parent is unknown.
  AudioMixerGroup* AddGroup(const std::string& name, const std::string& parent = "",
                            float volumeDb = 0);
  AudioMixerGroup* FindGroup(const std::string& name) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Exposes a group's volume as a parameter; false if the group is unknown.
  bool Expose(const std::string& parameter, const std::string& group);
  // Sets an exposed parameter in dB (clamped to [-80, 20]); false if there is no such parameter.
  bool SetFloat(const std::string& parameter, float db);
  bool GetFloat(const std::string& parameter, float& db) const;
  // Back to the value the mixer was made with.
  bool ClearFloat(const std::string& parameter);
  // Keeps the current volumes as the values ClearFloat and the engine reset return to.
  void MarkDefaults();
  void ResetToDefaults();

 private:
  AudioMixerGroup* ExposedGroup(const std::string& parameter) const;
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

// Registers the AudioMixer loader (".json") and keeps loaded mixers findable by name.
void RegisterAudioMixerLoader();

}  // namespace engine
