/*
 * Carries voice commands from the main thread to the mixer, which runs on SDL's audio thread or,
 * without a device, inside the frame step. Send queues commands, and EndFrame advances the sources
 * and then flushes the queue. With SDL, Flush and Callback trade commands and finished clips under
 * a lock; the null backend applies and renders at once. While a device plays, the renderer belongs
 * to the callback, so the main thread touches it only before unpausing or after closing the
 * device.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voices.h"
#include "engine/core/Log.h"

namespace engine {
namespace audio_detail {
void AdvanceSources(float dt);  // AudioSource.cpp
}

namespace {

struct System {
  AudioBackendKind kind = AudioBackendKind::Null;
  std::string driver = "null";
  VoiceRenderer renderer;
  std::vector<VoiceCommand> outgoing;  // main thread: this frame's commands
  uint32_t nextId = 1;
  std::atomic<int> voices{0};

  // Null backend.
  double frameDebt = 0;
  std::vector<float> scratch;
  bool capture = false;
  std::vector<float> captured;

  // SDL backend: the callback takes commands and gives back clips under a short lock.
  SDL_AudioDeviceID device = 0;
  bool ownsSdlAudio = false;  // we started SDL's audio subsystem, so we stop it
  std::mutex lock;
  std::vector<VoiceCommand> handoff;
  std::vector<std::shared_ptr<AudioClip>> returned;
  std::vector<VoiceCommand> incoming;  // the audio thread's own

  // Runs before the members are destroyed, so the callback has stopped by the time the renderer
  // and the lock go away.
  ~System() {
    if (device) SDL_CloseAudioDevice(device);
  }
};

System& S() {
  static System s;
  return s;
}

void SDLCALL Callback(void*, Uint8* stream, int len) {
  System& s = S();
  // Never wait for the main thread: if it holds the lock, take its commands next time.
  if (s.lock.try_lock()) {
    // A swap keeps the lock short. Retired clips travel back to the main thread so that their last
    // reference need not be dropped in the audio callback.
    std::swap(s.incoming, s.handoff);
    for (auto& c : s.renderer.retired) s.returned.push_back(std::move(c));
    s.renderer.retired.clear();
    s.lock.unlock();
  }
  s.renderer.Apply(s.incoming);
  // len is in bytes: with stereo floats, 8192 bytes are 1024 frames.
  s.renderer.Render(reinterpret_cast<float*>(stream),
                    len / int(sizeof(float) * VoiceRenderer::kChannels));
  s.voices.store(s.renderer.VoiceCount(), std::memory_order_relaxed);
}

bool OpenDevice(const AudioOptions& o) {
  System& s = S();
  SDL_AudioSpec want{}, have{};
  want.freq = o.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = VoiceRenderer::kChannels;
  want.samples = Uint16(std::clamp(o.bufferFrames, 64, 8192));
  want.callback = Callback;
  SDL_AudioDeviceID dev =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  // Nothing in the shared state has changed yet, so Init can go on to its next fallback.
  if (!dev) return false;
  // Only the frequency may differ from the request, so the mixer takes the device's own. SDL opens
  // devices paused, which leaves time to set this before the callback first runs.
  s.renderer.SetOutputRate(have.freq);
  s.device = dev;
  s.kind = AudioBackendKind::Sdl;
  s.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "sdl";
  SDL_PauseAudioDevice(dev, 0);
  Log::Info("Audio: " + s.driver + " device at " + std::to_string(have.freq) + " Hz, " +
            std::to_string(have.samples) + " frames");
  return true;
}

void RenderNull(float dt) {
  System& s = S();
  s.renderer.Apply(s.outgoing);
  // Carries the fraction of a frame over. At 44100 Hz a dt of 0.0125 is about 551.25 frames: 551
  // are run and 0.25 is kept, so rounding does not build up drift.
  s.frameDebt += double(std::max(0.0f, dt)) * s.renderer.outputRate();
  int frames = int(s.frameDebt);
  s.frameDebt -= frames;
  constexpr int kChunk = 4096;
  s.scratch.resize(size_t(kChunk) * VoiceRenderer::kChannels);
  while (frames > 0) {
    int n = std::min(frames, kChunk);
    if (s.capture) {
      s.renderer.Render(s.scratch.data(), n);
      s.captured.insert(s.captured.end(), s.scratch.begin(),
                        s.scratch.begin() + size_t(n) * VoiceRenderer::kChannels);
    } else {
      s.renderer.Advance(n);
    }
    frames -= n;
  }
  s.renderer.retired.clear();
  s.voices.store(s.renderer.VoiceCount(), std::memory_order_relaxed);
}

void Flush(float dt) {
  System& s = S();
  if (s.kind == AudioBackendKind::Null) return RenderNull(dt);
  std::vector<std::shared_ptr<AudioClip>> done;
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Appends, because the callback may have missed the lock and left earlier commands waiting.
    for (auto& c : s.outgoing) s.handoff.push_back(std::move(c));
    done.swap(s.returned);
  }
  s.outgoing.clear();
  // done's clips are released here, on the main thread.
}

}  // namespace

namespace audio_detail {
uint32_t NewVoiceId() {
  uint32_t id = S().nextId++;
  // The unsigned counter wraps to 0 after 4294967295; stepping over it means 0 is never handed out
  // as an id.
  if (S().nextId == 0) S().nextId = 1;
  return id;
}
void Send(VoiceCommand c) { S().outgoing.push_back(std::move(c)); }
}  // namespace audio_detail

AudioBackendKind Audio::Init(AudioBackendKind kind, const AudioOptions& options) {
  // Resets kind to Null, so the returns below report Null unless OpenDevice has succeeded.
  Shutdown();
  System& s = S();
  s.renderer.SetOutputRate(std::clamp(options.sampleRate, 8000, 192000));
  if (kind == AudioBackendKind::Null) return s.kind;
  std::string err;
  if (!SDL_GetCurrentAudioDriver()) {
    // SDL_AUDIODRIVER, if set, picks the driver.
    if (SDL_AudioInit(nullptr) == 0)
      s.ownsSdlAudio = true;
    else
      err = SDL_GetError();
  }
  if (SDL_GetCurrentAudioDriver()) {
    if (OpenDevice(options)) return s.kind;
    err = SDL_GetError();
  }
  const char* now = SDL_GetCurrentAudioDriver();
  // Skipped when the dummy driver is the one that just failed, as trying it again would gain
  // nothing.
  if (!now || std::string(now) != "dummy") {
    Log::Warning("Audio: no sound device (" + err + "); falling back to SDL's dummy driver");
    SDL_AudioQuit();
    s.ownsSdlAudio = SDL_AudioInit("dummy") == 0;
    if (s.ownsSdlAudio && OpenDevice(options)) return s.kind;
    err = SDL_GetError();
  }
  if (s.ownsSdlAudio) SDL_AudioQuit();
  s.ownsSdlAudio = false;
  Log::Warning("Audio: SDL audio unavailable (" + err + "); using the null backend (silent)");
  return s.kind;
}

void Audio::Shutdown() {
  System& s = S();
  if (s.device) {
    // Must come before the handoff and renderer are touched below, which happens without the lock.
    SDL_CloseAudioDevice(s.device);  // joins the audio thread
    s.device = 0;
    if (s.ownsSdlAudio) SDL_AudioQuit();
    s.ownsSdlAudio = false;
    // The renderer is ours again: take what the callback had not picked up yet.
    std::vector<VoiceCommand> pending;
    pending.swap(s.handoff);
    // Applies late commands so that voices started or stopped just before the switch carry over
    // correctly.
    s.renderer.Apply(pending);
    s.returned.clear();
    s.renderer.retired.clear();
  }
  s.kind = AudioBackendKind::Null;
  s.driver = "null";
  s.frameDebt = 0;
}

AudioBackendKind Audio::Backend() { return S().kind; }
const std::string& Audio::DriverName() { return S().driver; }
int Audio::SampleRate() { return S().renderer.outputRate(); }

void Audio::SetCapture(bool on) {
  S().capture = on;
  if (!on) S().captured.clear();
}

std::vector<float> Audio::TakeCapture() {
  std::vector<float> out;
  out.swap(S().captured);
  return out;
}

int Audio::ActiveVoices() { return S().voices.load(std::memory_order_relaxed); }

void Audio::StopAllVoices() {
  VoiceCommand c;
  c.op = VoiceCommand::Op::StopAll;
  audio_detail::Send(std::move(c));
  // A dt of 0 adds no frames, so the null backend applies the command without rendering.
  Flush(0);
}

void Audio::EndFrame(float dt) {
  // Sources go first so that commands they send leave in this same frame.
  audio_detail::AdvanceSources(dt);
  Flush(dt);
}

void Audio::Reset() {
  StopAllVoices();
  S().captured.clear();
  S().capture = false;
  S().frameDebt = 0;
}

}  // namespace engine
