/*
 * Builds mixer group trees in code or from JSON and checks the gain they apply, both as numbers
 * and in the captured audio. In the audio tests a source plays a constant-level clip through a
 * named group, a few frames are run, and one sample of the capture is compared with clip level
 * times group gain. Parameters have to be exposed on a group before they can be set by name.
 * TakeCapture hands over what was mixed since the last call, so each test takes or drops a capture
 * before the part it measures.
 */
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioMixer.h"
#include "engine/content/Asset.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::Dc;
using audio_test::LeftAt;

namespace {

// Gain is 10^(dB/20), so -20 dB gives 0.1. At -80 dB and below the result is exactly 0, while -79
// dB still gives a small non-zero gain.
TEST(MixerGain, DecibelsToLinearGain) {
  struct Case {
    float db, gain;
  } cases[] = {{0, 1},   {-6, 0.50119f}, {-20, 0.1f},      {6, 1.99526f},
               {-80, 0}, {-120, 0},      {-79, 1.122e-4f}, {40, 10}};  // clamped to +20 dB
  // The tolerance sits just under the -79 dB gain of 1.122e-4, so a result of 0 would still fail
  // that case.
  for (const Case& k : cases) EXPECT_NEAR(AudioMixer::DbToGain(k.db), k.gain, 1e-4) << k.db;
  EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3);
  EXPECT_EQ(AudioMixer::GainToDb(0), AudioMixer::kSilentDb);
}

class Mixer : public audio_test::AudioTest {};

TEST_F(Mixer, ExposedParametersSetGetAndClear) {
  auto m = AudioMixer::Create("Game");
  ASSERT_NE(m->AddGroup("Music", "", -3), nullptr);
  ASSERT_NE(m->AddGroup("Stingers", "Music"), nullptr);
  EXPECT_EQ(m->AddGroup("Music"), nullptr);  // taken
  EXPECT_EQ(m->AddGroup("Orphan", "NoSuchParent"), nullptr);
  EXPECT_TRUE(m->Expose("MusicVol", "Music"));
  EXPECT_FALSE(m->Expose("Bad", "Nope"));
  // Records the current volumes, here -3 dB for Music, as what ClearFloat goes back to further
  // down.
  m->MarkDefaults();
  float db = 99;
  EXPECT_TRUE(m->GetFloat("MusicVol", db));
  EXPECT_FLOAT_EQ(db, -3);
  EXPECT_TRUE(m->SetFloat("MusicVol", -200));
  EXPECT_TRUE(m->GetFloat("MusicVol", db));
  EXPECT_FLOAT_EQ(db, -80);  // clamped
  EXPECT_FALSE(m->SetFloat("Nope", 0));
  EXPECT_FALSE(m->GetFloat("Nope", db));
  EXPECT_TRUE(m->ClearFloat("MusicVol"));
  m->GetFloat("MusicVol", db);
  EXPECT_FLOAT_EQ(db, -3);
  // Gains multiply down the tree.
  m->master()->SetVolume(-6);
  m->FindGroup("Stingers")->SetVolume(-6);
  // Multiplying gains adds decibels: -6 on the master, -3 on Music and -6 on Stingers make -15.
  EXPECT_NEAR(m->FindGroup("Stingers")->EffectiveGain(), AudioMixer::DbToGain(-15), 1e-5);
  // The path is the mixer name and the group name; the parent Music is not part of it.
  EXPECT_EQ(AudioMixer::FindGroupByPath("Game/Stingers"), m->FindGroup("Stingers"));
  EXPECT_EQ(AudioMixer::FindGroupByPath("Stingers"), m->FindGroup("Stingers"));
}

TEST_F(Mixer, GroupVolumeInDecibelsScalesTheMixedOutput) {
  auto m = AudioMixer::Create("Levels");
  m->AddGroup("Fx");
  m->Expose("Volume", "Fx");
  struct Case {
    float db, gain;
  } cases[] = {{0, 1}, {-6, 0.5012f}, {-20, 0.1f}, {-80, 0}, {3, 1.4125f}};
  for (const Case& k : cases) {
    m->SetFloat("Volume", k.db);
    AudioSource* s = NewSource(Dc(0.25f, 0.2f));
    s->outputAudioMixerGroup = "Fx";
    s->Play();
    // Three frames are 0.05 s, so the sample at 0.02 s lies inside the 0.2 s clip.
    RunFrames(3);
    EXPECT_TRUE(s->isPlaying()) << k.db;  // silence by the mixer still plays
    EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.02), 0.25f * k.gain, 1e-4) << k.db;
    // Without this the clip would sound on into the next case and add to its level.
    s->Stop();
  }
}

TEST_F(Mixer, ChangingAParameterMidClipReachesThePlayingVoice) {
  auto m = AudioMixer::Create("Live");
  m->AddGroup("Music");
  m->Expose("Sound", "Music");
  AudioSource* s = NewSource(Dc(0.4f, 1.0f));
  s->outputAudioMixerGroup = "Live/Music";
  s->Play();
  RunFrames(3);
  // Drops the audio from before the change, so offset 0 in the next capture is the moment the
  // parameter is set.
  Audio::TakeCapture();
  m->SetFloat("Sound", -80);
  RunFrames(3);
  auto out = Audio::TakeCapture();
  EXPECT_NEAR(LeftAt(out, 0.0), 0.4f, 0.01f);  // glides down over a few milliseconds
  EXPECT_EQ(LeftAt(out, 0.01), 0.0f);
  EXPECT_EQ(LeftAt(out, 0.04), 0.0f);
  m->SetFloat("Sound", 0);
  RunFrames(3);
  EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.04), 0.4f, 1e-5);
}

TEST_F(Mixer, ShippedMusicAndSoundMixersEachExposeSound) {
  // The settings panels mute music and effects separately through the "Sound" parameter.
  Asset<AudioMixer> music("Audio/Mixers/Music"), sound("Audio/Mixers/Sound");
  ASSERT_TRUE(music);
  ASSERT_TRUE(sound);
  AudioSource* tune = NewSource(Dc(0.2f, 1.0f));
  tune->outputAudioMixerGroup = "Music";
  AudioSource* shot = NewSource(Dc(0.1f, 1.0f));
  shot->outputAudioMixerGroup = "SFX";
  EXPECT_TRUE(music->SetFloat("Sound", -80));
  tune->Play();
  shot->Play();
  RunFrames(3);
  // The two clips have different levels, so the value shows which one is heard: 0.1 is the effect
  // alone, and both together would give 0.3.
  EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.02), 0.1f, 1e-5);  // only the effect
  EXPECT_TRUE(music->SetFloat("Sound", 0));
  EXPECT_TRUE(sound->SetFloat("Sound", -80));
  RunFrames(3);
  EXPECT_NEAR(LeftAt(Audio::TakeCapture(), 0.04), 0.2f, 1e-5);  // only the music
}

TEST_F(Mixer, ResetRestoresContentValuesAndForgetsCodeMixers) {
  Asset<AudioMixer> music("Audio/Mixers/Music");
  ASSERT_TRUE(music);
  music->SetFloat("Sound", -80);
  auto made = AudioMixer::Create("Temporary");
  Engine::Reset();
  float db = 1;
  EXPECT_TRUE(music->GetFloat("Sound", db));
  EXPECT_FLOAT_EQ(db, 0);
  // Reset drops the code-made mixer from the lookup even though the test still holds it in made.
  EXPECT_EQ(AudioMixer::Find("Temporary"), nullptr);
  EXPECT_EQ(AudioMixer::Find("Music"), music.get());
}

TEST_F(Mixer, BadMixerFileLogsOneLineAndYieldsNull) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("ironpost-mix-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Audio/Mixers");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything loads it.
  std::ofstream(dir / "Audio/Mixers/Broken.json")
      << R"({"groups": [{"name": "A", "parent": "B"}]})";
  std::ofstream(dir / "Audio/Mixers/Typo.json") << R"({"exposd": {}})";
  Resources::SetRoot(dir.string());
  Asset<AudioMixer> broken("Audio/Mixers/Broken"), typo("Audio/Mixers/Typo");
  EXPECT_FALSE(broken);
  // Asking a second time checks that the failure is remembered, since the log below must hold one
  // line for this file.
  EXPECT_FALSE(broken);
  EXPECT_FALSE(typo);
  EXPECT_EQ(log.Count("Broken.json': groups[0]: group 'A' is a duplicate or its parent 'B'"), 1);
  EXPECT_EQ(log.Count("Typo.json': exposd: unknown key"), 1);
  // The root goes back to the real assets before the folder is deleted, so later tests do not look
  // in a missing directory.
  Resources::SetRoot(testing_support::AssetsDir());
  fs::remove_all(dir);
}

}  // namespace
