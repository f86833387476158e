#pragma once
// Internal to audio/: the voice table that renders the output. The main thread describes voices
// with commands; whoever pulls the output (the SDL callback, or the null backend once a frame)
// applies them and renders. Only that one thread touches a VoiceRenderer.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

struct VoiceCommand {
  enum class Op : uint8_t { Start, Stop, Pause, Resume, Gain, Pitch, Loop, Seek, StopAll };
  Op op = Op::Start;
  uint32_t voice = 0;
  std::shared_ptr<AudioClip> clip;  // Start only
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  double position = 0;  // Seek (and Start): in frames of the clip
};

class VoiceRenderer {
 public:
  static constexpr int kChannels = 2;  // the output is interleaved stereo

  VoiceRenderer();
  void SetOutputRate(int rate) { rate_ = rate; }
  int outputRate() const { return rate_; }
  // Applies and clears cmds.
  void Apply(std::vector<VoiceCommand>& cmds);
  // Overwrites out (frames * 2 floats) with the mix of every voice, then advances them.
  void Render(float* out, int frames);
  // Advances every voice as Render would, without making samples (nobody listens).
  void Advance(int frames);
  int VoiceCount() const { return int(voices_.size()); }
  // Clips of ended voices; the main thread releases them, so no clip is freed here.
  std::vector<std::shared_ptr<AudioClip>> retired;

 private:
  struct Voice {
    uint32_t id;
    std::shared_ptr<AudioClip> clip;
    double position;  // frames of the clip
    float gain, targetGain, pitch;
    bool loop, paused;
  };
  Voice* Find(uint32_t id);
  void Retire(size_t index);
  std::vector<Voice> voices_;
  int rate_ = 48000;
};

namespace audio_detail {
// Main thread: voice ids and commands; commands reach the renderer at the end of the frame.
uint32_t NewVoiceId();
void Send(VoiceCommand c);
}  // namespace audio_detail

}  // namespace engine
