#pragma once
// A sound clip: interleaved float PCM in memory. Loaded by resource path ("Audio/Gunshot") from a
// synthesis recipe (.json) or a WAV file (.wav), or made in code.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  // A silent clip of lengthFrames frames; channels 1 or 2.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthFrames, int channels,
                                           int frequency);

  std::string name;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // sample rate in Hz
  int samples() const { return frames_; }       // length in frames (samples per channel)
  float length() const { return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.f; }
  double lengthExact() const { return frequency_ > 0 ? double(frames_) / frequency_ : 0.0; }

  // Interleaved samples, channels() per frame.
  const std::vector<float>& data() const { return data_; }
  std::vector<float>& data() { return data_; }
  // Copies interleaved samples in from frame offsetFrames; false if they do not fit.
  bool SetData(const float* samples, size_t count, int offsetFrames = 0);
  // Peak absolute sample value.
  float Peak() const;

 private:
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<float> data_;
};

// Loads a .json recipe or a .wav file; on failure logs one line naming the file, returns null.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& file, const std::string& name);
// Registers the AudioClip loader (".json" recipes, ".wav" files).
void RegisterAudioClipLoader();
// A path that failed to load is reported once; this forgets them (engine reset).
void ForgetFailedAudioClips();

}  // namespace engine
