#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/boot/Boot.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::Dc;

namespace {

// Restores SDL_AUDIODRIVER when a test changes it.
class DriverEnv {
 public:
  explicit DriverEnv(const char* value) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old, had_ = true;
    setenv("SDL_AUDIODRIVER", value, 1);
  }
  ~DriverEnv() {
    if (had_)
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

bool WaitFor(const std::function<bool()>& pred, double seconds = 3) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

class Backend : public audio_test::AudioTest {
 protected:
  // A scripted run: per frame, whether each source plays and where its clip is.
  std::vector<std::string> Script() {
    std::vector<std::string> trace;
    auto longClip = Dc(0.2f, 0.6f), shortClip = Dc(0.1f, 0.3f, 44100);
    AudioSource* a = NewSource(longClip);
    AudioSource* b = NewSource();
    a->Play();
    for (int f = 0; f < 80; ++f) {
      if (f == 10) a->pitch = 2;
      if (f == 12) b->PlayOneShot(shortClip.get());
      if (f == 20) a->Pause();
      if (f == 30) a->UnPause();
      if (f == 50) {
        a->loop = true;
        a->Play();
      }
      RunFrames(1);
      char line[96];
      std::snprintf(line, sizeof line, "%d %d %.5f %d", f, a->isPlaying(), a->time(),
                    b->isPlaying());
      trace.push_back(line);
    }
    Object::Destroy(a->gameObject());
    Object::Destroy(b->gameObject());
    RunFrames(1);
    return trace;
  }
};

TEST_F(Backend, BootOpensNoDeviceAndTheNullBackendIsTheDefault) {
  Audio::Shutdown();
  BootOptions o;
  o.assetsDir = testing_support::AssetsDir();
  Boot(o);
  EXPECT_EQ(Audio::Backend(), AudioBackendKind::Null);
  EXPECT_EQ(Audio::DriverName(), "null");
  EXPECT_EQ(Audio::Init(AudioBackendKind::Null), AudioBackendKind::Null);
}

TEST_F(Backend, SdlDeviceMixesOnItsOwnThread) {
  DriverEnv env("dummy");
  ASSERT_EQ(Audio::Init(AudioBackendKind::Sdl), AudioBackendKind::Sdl);
  EXPECT_EQ(Audio::DriverName(), "dummy");
  EXPECT_GT(Audio::SampleRate(), 0);
  AudioSource* s = NewSource(Dc(0.3f, 5.0f));
  s->Play();
  RunFrames(1);  // hands the start to the device
  EXPECT_TRUE(WaitFor([] { return Audio::ActiveVoices() == 1; }));
  s->Stop();
  RunFrames(1);
  EXPECT_TRUE(WaitFor([] { return Audio::ActiveVoices() == 0; }));
  Audio::Shutdown();
  EXPECT_EQ(Audio::Backend(), AudioBackendKind::Null);
}

TEST_F(Backend, SourcesBehaveTheSameWithAndWithoutADevice) {
  // isPlaying and time come from real frame time, not from the device, so a run without a
  // sound card matches one with it frame for frame.
  auto silent = Script();
  {
    DriverEnv env("dummy");
    ASSERT_EQ(Audio::Init(AudioBackendKind::Sdl), AudioBackendKind::Sdl);
    auto withDevice = Script();
    EXPECT_EQ(silent, withDevice);
    Audio::Shutdown();
  }
  // Spot checks that the script exercised what it claims.
  EXPECT_EQ(silent[9], "9 1 0.16667 0");
  EXPECT_EQ(silent[25], "25 0 0.50000 1");      // paused; the one-shot still sounds
  EXPECT_EQ(silent[45].substr(0, 5), "45 0 ");  // the clip ended (0.6 s at pitch 2)
  EXPECT_EQ(silent[79].substr(0, 5), "79 1 ");  // looping since frame 50
}

TEST_F(Backend, NullBackendRendersWhatTheSourcesSay) {
  // Voices in the null backend's mixer end on the frame isPlaying turns false, whether it makes
  // samples (capturing) or only keeps time.
  for (bool capture : {true, false})
    for (float pitch : {0.5f, 1.37f, 2.9f}) {
      Audio::SetCapture(capture);
      AudioSource* s = NewSource(Dc(0.25f, 0.5f, 44100));
      s->pitch = pitch;
      s->Play();
      int f = 0;
      for (; f < 70 && s->isPlaying(); ++f) {
        RunFrames(1);
        EXPECT_EQ(Audio::ActiveVoices() == 1, s->isPlaying()) << f << " pitch " << pitch;
      }
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(f, int(std::ceil(30 / pitch - 1e-4))) << pitch;
      Object::Destroy(s->gameObject());
      RunFrames(1);
    }
}

TEST_F(Backend, UnknownDriverFallsBackToDummyWithALogLine) {
  DriverEnv env("no-such-audio-driver");
  EXPECT_EQ(Audio::Init(AudioBackendKind::Sdl), AudioBackendKind::Sdl);
  EXPECT_EQ(Audio::DriverName(), "dummy");
  EXPECT_EQ(log.Count("falling back to SDL's dummy driver"), 1);
  Audio::Shutdown();
}

TEST_F(Backend, VoicesCarryOverWhenTheBackendChanges) {
  AudioSource* s = NewSource(Dc(0.3f, 0.25f));
  s->loop = true;
  s->Play();
  RunFrames(2);
  DriverEnv env("dummy");
  ASSERT_EQ(Audio::Init(AudioBackendKind::Sdl), AudioBackendKind::Sdl);
  EXPECT_TRUE(WaitFor([] { return Audio::ActiveVoices() == 1; }));
  Audio::Shutdown();
  Audio::TakeCapture();
  RunFrames(2);
  EXPECT_EQ(Audio::ActiveVoices(), 1);
  EXPECT_NEAR(audio_test::LeftAt(Audio::TakeCapture(), 0.01), 0.3f, 1e-5);
}

}  // namespace
