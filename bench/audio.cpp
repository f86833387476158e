// Mixing cost per device buffer, recipe rendering at load, and the per-frame source update.
#include "engine/audio/Audio.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Voices.h"
#include "engine/boot/Boot.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

using namespace engine;

namespace {

// A sawtooth repeating every 200 samples, from -0.5 up to 0.495.
std::shared_ptr<AudioClip> Tone(int rate, int channels) {
  auto c = AudioClip::Create("tone", rate, channels, rate);
  for (size_t i = 0; i < c->data().size(); ++i) c->data()[i] = float(i % 200) / 200.0f - 0.5f;
  return c;
}

// One 1024-frame device buffer with n voices (mono and stereo, resampled, looping).
void BM_MixBuffer(benchmark::State& state) {
  VoiceRenderer r;
  r.SetOutputRate(48000);
  std::vector<VoiceCommand> cmds;
  auto mono = Tone(44100, 1), stereo = Tone(48000, 2);
  for (int i = 0; i < state.range(0); ++i) {
    VoiceCommand c;
    c.voice = uint32_t(i + 1);
    // Even voices are mono and odd ones stereo, so the one-voice run measures mono alone.
    c.clip = i % 2 ? stereo : mono;
    // Runs from 0.8 to 1.15 in steps of 0.05. Pitch 1.0 falls only on mono voices, whose 44100 Hz
    // clip still needs resampling to 48000.
    c.pitch = 0.8f + 0.05f * float(i % 8);
    // Low enough that 32 voices peaking together reach about 32 * 0.05 * 0.5 = 0.8.
    c.gain = 0.05f;
    // Without looping, voices would run out during the timed loop and later buffers would cost
    // less.
    c.loop = true;
    cmds.push_back(c);
  }
  r.Apply(cmds);
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    r.Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = double(r.VoiceCount());
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_RenderRecipe(benchmark::State& state, const char* path) {
  Resources::SetRoot(IRONPOST_ASSETS_DIR);
  std::string text;
  // Read once ahead of the loop, so file access stays out of the timing.
  Resources::ReadText(Resources::FindFile(path, {".json"}), text);
  for (auto _ : state) {
    std::string error;
    // The clip is released at the end of each pass, so freeing it is part of the measured time.
    auto c = RenderRecipe(text, path, &error);
    benchmark::DoNotOptimize(c.get());
  }
}
BENCHMARK_CAPTURE(BM_RenderRecipe, Gunshot, "Audio/Gunshot")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderRecipe, Explosion, "Audio/Explosion")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderRecipe, MusicLoop, "Audio/MusicLoop")->Unit(benchmark::kMillisecond);

// The end-of-frame audio step with n sources, a quarter of them playing, on the null backend.
void BM_SourcesFrame(benchmark::State& state) {
  Log::SetConsole(false);
  BootOptions o;
  o.assetsDir = IRONPOST_ASSETS_DIR;
  Boot(o);
  Engine::Reset();
  auto clip = Tone(48000, 1);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = Object::Create("s")->AddComponent<AudioSource>();
    s->clip = Asset<AudioClip>(clip);
    s->loop = true;
    // Starts 4 of 16 sources or 32 of 128; the others stay idle but are still there for the
    // update.
    if (i % 4 == 0) s->Play();
    sources.push_back(s);
  }
  // Calls the audio step alone, not a whole engine frame, so other per-frame work is not counted.
  for (auto _ : state) Audio::EndFrame(1.0f / 60.0f);
  Engine::Reset();
}
BENCHMARK(BM_SourcesFrame)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
