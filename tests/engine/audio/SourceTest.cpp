/*
 * Drives audio sources frame by frame and checks three views of playback against each other: what
 * the source reports, how many voices the mixer has, and what was captured. The clips hold a
 * constant level, so a captured sample tells which sounds overlap, and counting frames above a
 * threshold tells how long they lasted. A test frame is 1/60 s and the capture is 48 kHz
 * interleaved stereo, so one frame is 800 sample pairs. Calls on a source change its own state at
 * once, while voices and captured audio are checked after at least one more frame. The
 * SourceContent tests set sources up from JSON or look up mixer groups in a temporary content
 * folder.
 */
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioMixer.h"
#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::Dc;
using audio_test::FramesAbove;
using audio_test::LeftAt;

namespace {

class Source : public audio_test::AudioTest {};

TEST_F(Source, IsPlayingUntilTheClipEndsAtItsPitch) {
  // A 1 s clip lasts 1/pitch seconds: isPlaying, the mixer's voice and the sound itself all end
  // on the same frame, whatever the clip's sample rate.
  struct Case {
    // The expected frame count is 60 divided by the pitch; the clip's sample rate must not change
    // it.
    float pitch;
    int rate;
    int frames;  // of 1/60 s
  } cases[] = {{1, 48000, 60}, {2, 48000, 30}, {0.5f, 48000, 120}, {1, 44100, 60}, {2, 44100, 30}};
  for (const Case& k : cases) {
    AudioSource* s = NewSource(Dc(0.5f, 1.0f, k.rate));
    s->pitch = k.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    int ended = FramesUntilSilent(s);
    EXPECT_EQ(ended, k.frames) << "pitch " << k.pitch << " rate " << k.rate;
    EXPECT_EQ(Audio::ActiveVoices(), 0) << "pitch " << k.pitch;
    EXPECT_EQ(s->time(), 0.0f);
    auto out = Audio::TakeCapture();
    // Counted at the 48 kHz output rate whatever the clip's rate: at pitch 2 that is 24000.
    EXPECT_NEAR(FramesAbove(out, 0.4f), 48000 / k.pitch, 2) << "pitch " << k.pitch;
    Object::Destroy(s->gameObject());
    // Runs one frame with the object destroyed, then drops the capture, so the next case counts
    // nothing but its own sound.
    RunFrames(1);
    Audio::TakeCapture();
  }
}

TEST_F(Source, TimeFollowsPitchAndKeepsGoingWhileTheGameIsPaused) {
  AudioSource* s = NewSource(Dc(0.5f, 2.0f));
  s->pitch = 1.5f;
  s->Play();
  Time::timeScale = 0;  // audio runs on real time
  RunFrames(30);
  // 30 frames are 0.5 s of real time, and at pitch 1.5 that is 0.75 s of clip.
  EXPECT_NEAR(s->time(), 0.75f, 1e-4);
  EXPECT_TRUE(s->isPlaying());
  s->SetTime(1.9f);
  RunFrames(3);  // 0.075 s of clip time
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.975f, 1e-4);
  // Two more frames add 0.05 s, which takes 1.975 past the 2 s end.
  RunFrames(2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Source, LoopKeepsPlayingUntilLoopIsCleared) {
  AudioSource* s = NewSource(Dc(0.5f, 0.25f));
  s->loop = true;
  s->Play();
  RunSeconds(2.05f);
  EXPECT_TRUE(s->isPlaying());
  // 2.05 s is eight passes of 0.25 s plus 0.05 s into the ninth.
  EXPECT_NEAR(s->time(), 0.05f, 1e-3);
  EXPECT_EQ(Audio::ActiveVoices(), 1);
  auto out = Audio::TakeCapture();
  EXPECT_EQ(FramesAbove(out, 0.4f), int(out.size() / 2));  // no gap at the seams
  s->loop = false;
  EXPECT_EQ(FramesUntilSilent(s), 12);  // the rest of the current pass: 0.2 s
  EXPECT_EQ(Audio::ActiveVoices(), 0);
}

TEST_F(Source, StopSilencesTheClipAndItsOneShots) {
  auto c = Dc(0.2f, 1.0f);
  AudioSource* s = NewSource(c);
  s->Play();
  s->PlayOneShot(c.get());
  RunFrames(6);
  // The clip and the one-shot sound together, 0.2 + 0.2.
  EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.05), 0.4f, 1e-5);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(s->oneShotCount(), 0);
  RunFrames(1);
  // The source reports the stop at once; the voice count is checked after the mixer has had a
  // frame.
  EXPECT_EQ(Audio::ActiveVoices(), 0);
  EXPECT_EQ(FramesAbove(Audio::TakeCapture(), 1e-6f), 0);
  s->Play();  // starts again from the beginning
  RunFrames(1);
  EXPECT_NEAR(s->time(), 1 / 60.0f, 1e-5);
}

TEST_F(Source, PlayRestartsAPlayingClip) {
  AudioSource* s = NewSource(Dc(0.5f, 1.0f));
  s->Play();
  RunFrames(30);
  s->Play();
  RunFrames(1);
  EXPECT_NEAR(s->time(), 1 / 60.0f, 1e-5);
  EXPECT_EQ(Audio::ActiveVoices(), 1);  // the first voice is gone, not doubled
  // One frame of the restarted 60-frame clip has been used, leaving 59. Had Play kept the old
  // position, about 30 would remain.
  EXPECT_EQ(FramesUntilSilent(s), 59);
}

TEST_F(Source, PauseHoldsThePositionAndUnPauseResumes) {
  AudioSource* s = NewSource(Dc(0.5f, 0.5f));
  s->Play();
  RunFrames(15);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Throws away the sound from before the pause, so the next capture covers the paused time alone.
  Audio::TakeCapture();
  RunFrames(30);
  EXPECT_NEAR(s->time(), 0.25f, 1e-5);
  EXPECT_EQ(FramesAbove(Audio::TakeCapture(), 1e-6f), 0);
  // Unlike a stopped clip, a paused one keeps its voice.
  EXPECT_EQ(Audio::ActiveVoices(), 1);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(FramesUntilSilent(s), 15);
  // The remaining 15 frames at 800 sample pairs each make 12000, so nothing was lost or repeated
  // across the pause.
  EXPECT_NEAR(FramesAbove(Audio::TakeCapture(), 0.4f), 12000, 1);
}

TEST_F(Source, MuteKeepsTimeButMakesNoSound) {
  AudioSource* s = NewSource(Dc(0.5f, 0.5f));
  s->mute = true;
  s->Play();
  RunFrames(15);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(FramesAbove(Audio::TakeCapture(), 1e-6f), 0);
  s->mute = false;  // comes back where the clip is now, not at its start
  EXPECT_EQ(FramesUntilSilent(s), 15);
  auto out = Audio::TakeCapture();
  EXPECT_NEAR(FramesAbove(out, 0.4f), 12000, 250);  // less the few-millisecond fade in
}

TEST_F(Source, VolumeScalesTheOutput) {
  AudioSource* s = NewSource(Dc(0.5f, 0.5f));
  s->volume = 0.3f;
  s->Play();
  RunFrames(6);
  EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.05), 0.15f, 1e-5);
  s->volume = 2;  // clamped to 1
  RunFrames(6);
  EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.05), 0.5f, 1e-5);
}

TEST_F(Source, OverlappingOneShotsAllSoundAndSum) {
  // The second clip has another sample rate, so the sum also covers resampling.
  auto a = Dc(0.1f, 0.5f), b = Dc(0.2f, 0.5f, 44100);
  AudioSource* s = NewSource();
  s->PlayOneShot(a.get());
  EXPECT_TRUE(s->isPlaying());  // one-shots count as playing
  RunSeconds(0.25f);
  s->PlayOneShot(a.get(), 0.5f);
  s->PlayOneShot(Asset<AudioClip>(b));
  EXPECT_EQ(s->oneShotCount(), 3);
  // The first one-shot started at 0 and lasts 0.5 s, so it has just ended. The other two started
  // at 0.25 s and have 0.25 s, or 15 frames, to go.
  RunSeconds(0.25f);
  EXPECT_EQ(s->oneShotCount(), 2);
  int left = FramesUntilSilent(s);
  EXPECT_EQ(left, 15);
  // The last sound ends at 0.75 s. The extra frames carry the capture to about 0.78 s, so that the
  // sample at 0.76 s exists.
  RunFrames(2);
  auto out = Audio::TakeCapture();
  EXPECT_NEAR(LeftAt(out, 0.10), 0.1f, 1e-5);
  EXPECT_NEAR(LeftAt(out, 0.40), 0.1f + 0.05f + 0.2f, 1e-5);
  EXPECT_NEAR(LeftAt(out, 0.60), 0.05f + 0.2f, 1e-5);
  EXPECT_NEAR(LeftAt(out, 0.76), 0.0f, 1e-6);
  // Left and right alternate in the capture, so the odd index is the right channel.
  EXPECT_NEAR(out[size_t(0.4 * 48000) * 2 + 1], 0.35f, 1e-5);  // mono clips feed both sides
}

TEST_F(Source, OneShotOnlyWhenNotPlayingGivesOneSoundAtATime) {
  // The pattern "if (!source->isPlaying()) source->PlayOneShot(hit)" must not stack hits.
  auto hit = Dc(0.3f, 0.4f);
  AudioSource* s = NewSource();
  int played = 0;
  for (int frame = 0; frame < 60; ++frame) {
    if (frame % 5 == 0 && !s->isPlaying()) {
      s->PlayOneShot(hit.get());
      ++played;
    }
    RunFrames(1);
    EXPECT_LE(Audio::ActiveVoices(), 1);
  }
  // A hit lasts 24 frames and the check comes every fifth frame, so the next chances are 25 and
  // 50.
  EXPECT_EQ(played, 3);  // frames 0, 25, 50
}

TEST_F(Source, PitchChangeWhilePlayingAppliesToTimeAndSound) {
  AudioSource* s = NewSource(Dc(0.5f, 1.0f));
  s->Play();
  RunFrames(30);  // half of the clip
  s->pitch = 2;
  // Half a second of clip remains, and at pitch 2 it passes in 0.25 s, or 15 frames.
  EXPECT_EQ(FramesUntilSilent(s), 15);
  EXPECT_EQ(Audio::ActiveVoices(), 0);
  EXPECT_NEAR(FramesAbove(Audio::TakeCapture(), 0.4f), 24000 + 12000, 2);
}

TEST_F(Source, DisablingOrDestroyingStops) {
  AudioSource* s = NewSource(Dc(0.5f, 1.0f));
  s->Play();
  RunFrames(1);
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  RunFrames(1);
  EXPECT_EQ(Audio::ActiveVoices(), 0);
  s->gameObject()->SetActive(true);
  s->Play();
  // The test keeps no reference to this clip, yet its voice must still be there a frame later.
  s->PlayOneShot(Dc(0.1f, 1.0f));
  RunFrames(1);
  EXPECT_EQ(Audio::ActiveVoices(), 2);
  Object::Destroy(s->gameObject());
  RunFrames(1);
  EXPECT_EQ(Audio::ActiveVoices(), 0);
}

TEST_F(Source, NoClipPlaysNothing) {
  AudioSource* s = NewSource();
  s->Play();
  // The cast picks the overload that takes a clip pointer; the next line covers the one that takes
  // an Asset.
  s->PlayOneShot(static_cast<AudioClip*>(nullptr));
  s->PlayOneShot(Asset<AudioClip>("Audio/DoesNotExist"));
  EXPECT_FALSE(s->isPlaying());
  RunFrames(1);
  EXPECT_EQ(Audio::ActiveVoices(), 0);
}

// Gives a test its own content root with folders for clips, mixers and prefabs, so mixer lookup
// finds just the files the test wrote.
class SourceContent : public audio_test::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("ironpost-src-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Audio/Mixers");
    std::filesystem::create_directories(dir / "prefabs");
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    AudioTest::TearDown();
    // The root goes back to the real assets before the folder it pointed at is deleted.
    Resources::SetRoot(testing_support::AssetsDir());
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
};

TEST_F(SourceContent, FieldsFromContentAndPlayOnAwake) {
  Write("Audio/Hum.json", R"({"sampleRate": 48000, "voices": [
      {"wave": "square", "frequency": 100, "duration": 0.5, "gain": 0.5}]})");
  Write("Audio/Mixers/Fx.json", R"({"groups": [{"name": "Effects", "volume": -6}]})");
  Write("prefabs/Speaker.json", R"({"objects": [{"id": 1, "name": "Speaker",
      "components": [{"type": "AudioSource", "fields": {"clip": "Audio/Hum", "playOnAwake": true,
        "loop": true, "volume": 0.5, "pitch": 1.25, "mute": false,
        "outputAudioMixerGroup": "Effects"}}]}]})");
  Object* o = Instantiate(Prefab("prefabs/Speaker"));
  ASSERT_NE(o, nullptr) << (log.Lines().empty() ? "" : log.Lines().back());
  auto* s = o->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  // No frame has been run yet, so playOnAwake must have started the clip during Instantiate.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->loop);
  EXPECT_FLOAT_EQ(s->pitch, 1.25f);
  ASSERT_NE(s->clip.get(), nullptr);
  EXPECT_NEAR(s->clip->length(), 0.5f, 1e-4);
  ASSERT_NE(s->mixerGroup(), nullptr);  // found by loading the mixers under Audio/Mixers
  EXPECT_EQ(s->mixerGroup()->audioMixer()->name(), "Fx");
  RunSeconds(1.0f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25f, 1e-3);  // 1.25 s of clip time, looped
  auto out = Audio::TakeCapture();
  // The square wave swings both ways, so the largest absolute sample is used instead of one at a
  // fixed time.
  float peak = 0;
  for (float x : out) peak = std::max(peak, std::fabs(x));
  // Recipe gain, source volume and group gain multiply: 0.5 * 0.5 * 0.501 is about 0.125.
  EXPECT_NEAR(peak, 0.5f * 0.5f * AudioMixer::DbToGain(-6), 0.002f);
}

TEST_F(SourceContent, UnknownMixerGroupWarnsOnceAndPlaysUnmixed) {
  AudioSource* s = NewSource(Dc(0.5f, 0.2f));
  s->outputAudioMixerGroup = "Nowhere";
  s->Play();
  // Several frames are run so that a warning repeated every frame would show up in the count.
  RunFrames(3);
  EXPECT_EQ(log.Count("no audio mixer group 'Nowhere'"), 1);
  EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.02), 0.5f, 1e-5);
}

}  // namespace
