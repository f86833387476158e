#pragma once
// Shared pieces of the audio tests: constant-valued clips make mixed output easy to predict.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "tests/support/EngineFixture.h"

namespace audio_test {

// A clip whose every sample is value.
inline std::shared_ptr<engine::AudioClip> Dc(float value, float seconds, int rate = 48000,
                                             int channels = 1) {
  auto c = engine::AudioClip::Create("dc", int(std::lround(seconds * rate)), channels, rate);
  for (float& s : c->data()) s = value;
  return c;
}

// Left channel of an interleaved stereo capture at a time in seconds.
inline float LeftAt(const std::vector<float>& stereo, double seconds, int rate = 48000) {
  size_t f = size_t(seconds * rate);
  return f * 2 < stereo.size() ? stereo[f * 2] : NAN;
}

// Frames whose left sample is above threshold.
inline int FramesAbove(const std::vector<float>& stereo, float threshold) {
  int n = 0;
  for (size_t i = 0; i < stereo.size(); i += 2) n += std::fabs(stereo[i]) > threshold;
  return n;
}

class AudioTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Audio::Init(engine::AudioBackendKind::Null);
    engine::Audio::SetCapture(true);
  }
  void TearDown() override {
    engine::Audio::Shutdown();
    EngineTest::TearDown();
  }
  // A source on a fresh object, with playOnAwake off so tests start it themselves.
  engine::AudioSource* NewSource(std::shared_ptr<engine::AudioClip> clip = nullptr) {
    auto* o = engine::Object::Create("Speaker");
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    if (clip) s->clip = engine::Asset<engine::AudioClip>(clip);
    return s;
  }
  // Frames (of 1/60 s) until the source stops playing, up to limit.
  int FramesUntilSilent(engine::AudioSource* s, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (!s->isPlaying()) return i;
    }
    return -1;
  }
};

}  // namespace audio_test
