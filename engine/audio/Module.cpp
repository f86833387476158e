/*
 * Connects audio to the engine: the first call registers the clip and mixer loaders and the
 * AudioSource type, then hooks the end of each frame and the engine reset, while later calls
 * return at once so that no hook is added twice.
 */
#include "engine/audio/Module.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace audio_detail {
void ResetSources();  // AudioSource.cpp
}

void InstallAudio() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterAudioClipLoader();
  RegisterAudioMixerLoader();
  TypeRegistry::Register<AudioSource>("AudioSource");
  // After end-of-frame destruction, so sources destroyed this frame are already silent.
  Engine::AddHook(Engine::Phase::FrameEnd, [] { Audio::EndFrame(Time::unscaledDeltaTime); });
  Engine::AddHook(Engine::Phase::Reset, [] {
    Audio::Reset();
    AudioMixer::ResetAll();
    ForgetFailedAudioClips();
    audio_detail::ResetSources();
  });
}
}  // namespace engine
