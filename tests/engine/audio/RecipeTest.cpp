/*
 * Renders JSON sound recipes to clips and measures the samples rather than comparing them with
 * stored audio. RMS over a time window stands for loudness, and the count of sign changes stands
 * for pitch, since a plain tone crosses zero twice a cycle. The first tests render from strings;
 * the RecipeFiles tests go through Resources with files in a temporary folder, and the last test
 * loads the recipes in the assets folder. Windows are chosen to stay clear of attacks, releases
 * and note edges, so changing a recipe's timing means checking its windows as well.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/content/Asset.h"
#include "engine/content/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A failed render is reported with its error text but does not stop the test, and null is
// returned. Callers therefore assert on the clip before they dereference it.
std::shared_ptr<AudioClip> Render(const std::string& text) {
  std::string error;
  auto c = RenderRecipe(text, "test", &error);
  EXPECT_NE(c, nullptr) << error;
  return c;
}

// RMS of channel 0 over [from, to) seconds.
double Rms(const AudioClip& c, double from, double to) {
  // Times become frame indices by truncation, and the end is cut to the clip length, so a window
  // may run past the end.
  size_t a = size_t(from * c.frequency()),
         b = std::min<size_t>(size_t(to * c.frequency()), c.samples());
  double sum = 0;
  // Samples are interleaved, so stepping by the channel count stays on channel 0.
  for (size_t i = a; i < b; ++i)
    sum += double(c.data()[i * c.channels()]) * c.data()[i * c.channels()];
  // An empty window gives 0 instead of dividing by zero.
  return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

// Counts sign changes between neighbouring samples of channel 0. Zero counts as positive, so 0.2,
// 0, 0.2 has no crossing and -0.2, 0, 0.2 has one.
int ZeroCrossings(const AudioClip& c, double from, double to) {
  size_t a = size_t(from * c.frequency()),
         b = std::min<size_t>(size_t(to * c.frequency()), c.samples());
  int n = 0;
  // Starts one past the window's first sample because each step looks back at the previous one.
  for (size_t i = a + 1; i < b; ++i) {
    float p = c.data()[(i - 1) * c.channels()], q = c.data()[i * c.channels()];
    n += (p < 0) != (q < 0);
  }
  return n;
}

TEST(Recipe, SineHasItsLengthRateAndPitch) {
  auto c = Render(R"({"sampleRate": 48000, "voices": [
      {"wave": "sine", "frequency": 440, "duration": 0.5, "gain": 0.5}]})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->frequency(), 48000);
  EXPECT_EQ(c->channels(), 1);
  EXPECT_EQ(c->samples(), 24000);
  EXPECT_NEAR(c->length(), 0.5f, 1e-6);
  EXPECT_NEAR(c->Peak(), 0.5f, 0.01f);
  // A sine's RMS is its peak over the square root of 2, here 0.354. The window leaves out 50 ms at
  // each end.
  EXPECT_NEAR(Rms(*c, 0.05, 0.45), 0.5 / std::sqrt(2.0), 0.01);
  // 440 cycles a second cross zero twice each.
  EXPECT_NEAR(ZeroCrossings(*c, 0, 0.5), 440, 2);
}

TEST(Recipe, WaveformsAreDistinctAndBounded) {
  // Square, saw and triangle at the same pitch have their textbook RMS: 1, 1/sqrt3, 1/sqrt3.
  struct Case {
    const char* wave;
    double rms;
  } cases[] = {{"square", 1.0},
               {"saw", 1 / std::sqrt(3.0)},
               {"triangle", 1 / std::sqrt(3.0)},
               {"sine", 1 / std::sqrt(2.0)}};
  for (const Case& k : cases) {
    auto c = Render(std::string(R"({"voices": [{"wave": ")") + k.wave +
                    R"(", "frequency": 200, "duration": 0.5}]})");
    ASSERT_TRUE(c) << k.wave;
    EXPECT_NEAR(Rms(*c, 0.05, 0.45), k.rms, 0.02) << k.wave;
    EXPECT_LE(c->Peak(), 1.0f) << k.wave;
    // 200 Hz over the 0.4 s window is 80 cycles, so 160 crossings whatever the waveform.
    EXPECT_NEAR(ZeroCrossings(*c, 0.05, 0.45), 160, 3) << k.wave;
  }
}

TEST(Recipe, ExponentialEnvelopeDecaysAndSetsTheLength) {
  auto c = Render(R"({"voices": [{"wave": "sine", "frequency": 300,
      "envelope": {"type": "exponential", "attack": 0.001, "decay": 0.05}}]})");
  ASSERT_TRUE(c);
  // Rings down to -60 dB: 0.001 + 0.05 * ln(1000) s.
  EXPECT_NEAR(c->length(), 0.001 + 0.05 * std::log(1000.0), 1e-3);
  double prev = Rms(*c, 0, 0.03);
  EXPECT_GT(prev, 0.3);
  // Each 30 ms window holds nine whole cycles of 300 Hz, so the phase does not sway the RMS. With
  // a decay constant of 0.05 s the level falls by exp(-0.6), about 0.55, from one window to the
  // next, well under the 0.7 limit.
  for (double t = 0.03; t + 0.03 <= c->length(); t += 0.03) {
    double r = Rms(*c, t, t + 0.03);
    EXPECT_LT(r, prev * 0.7) << "at " << t;
    prev = r;
  }
  EXPECT_LT(Rms(*c, c->length() - 0.02, c->length()), 0.003);
}

TEST(Recipe, AdsrHoldsSustainThenReleasesToSilence) {
  auto c = Render(R"({"voices": [{"wave": "square", "frequency": 100, "duration": 0.4,
      "envelope": {"type": "adsr", "attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.1}}]})");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->length(), 0.5, 1e-4);  // note length plus release
  // Attack and decay are over at 0.06 s and the release starts at 0.4 s, so this window sees the
  // sustain alone. A square wave's RMS equals its level, hence 0.5.
  EXPECT_NEAR(Rms(*c, 0.1, 0.38), 0.5, 0.01);
  EXPECT_GT(Rms(*c, 0.01, 0.02), 0.8);  // the peak of the attack
  EXPECT_LT(Rms(*c, 0.45, 0.5), Rms(*c, 0.4, 0.45));
  // The release has to reach silence by the last sample, or the clip would end with a click.
  EXPECT_NEAR(std::fabs(c->data().back()), 0.0, 0.01);
}

TEST(Recipe, SeededNoiseIsDeterministic) {
  const std::string a = R"({"seed": 9, "voices": [{"wave": "noise", "duration": 0.2}]})";
  auto c1 = Render(a), c2 = Render(a);
  auto c3 = Render(R"({"seed": 10, "voices": [{"wave": "noise", "duration": 0.2}]})");
  ASSERT_TRUE(c1 && c2 && c3);
  // Compares the sample data exactly: the same seed must give identical audio, not merely similar
  // noise.
  EXPECT_EQ(c1->data(), c2->data());
  EXPECT_NE(c1->data(), c3->data());
  // Values spread evenly over -1 to 1 have a mean square of 1/3.
  EXPECT_NEAR(Rms(*c1, 0.01, 0.19), 1 / std::sqrt(3.0), 0.03);  // uniform white noise
}

TEST(Recipe, PitchSweepAndFilters) {
  auto sweep = Render(R"({"voices": [{"wave": "square", "frequency": 2000,
      "frequencyEnd": 200, "duration": 0.5}]})");
  ASSERT_TRUE(sweep);
  // Both windows last 50 ms, so their counts compare directly: the pitch starts near 2000 Hz and
  // ends near 200 Hz.
  EXPECT_GT(ZeroCrossings(*sweep, 0.0, 0.05), 3 * ZeroCrossings(*sweep, 0.45, 0.5));

  // Lowpassed noise changes slowly from sample to sample; highpassed noise quickly.
  auto roughness = [](const AudioClip& c) {
    double d = 0, e = 0;
    for (size_t i = 1; i < c.data().size(); ++i) {
      d += std::pow(c.data()[i] - c.data()[i - 1], 2);
      e += std::pow(c.data()[i], 2);
    }
    return d / e;
  };
  auto raw = Render(R"({"voices": [{"wave": "noise", "duration": 0.3}]})");
  auto low = Render(R"({"voices": [{"wave": "noise", "duration": 0.3, "lowPass": 300}]})");
  auto high = Render(R"({"voices": [{"wave": "noise", "duration": 0.3, "highPass": 8000}]})");
  ASSERT_TRUE(raw && low && high);
  EXPECT_LT(roughness(*low), 0.1 * roughness(*raw));
  EXPECT_GT(roughness(*high), 1.3 * roughness(*raw));
}

TEST(Recipe, LayersSumAtTheirOffsetsAndPanInStereo) {
  auto c = Render(R"({"channels": 2, "voices": [
      {"wave": "square", "frequency": 50, "duration": 0.2, "gain": 0.3, "pan": -1},
      {"wave": "square", "frequency": 50, "start": 0.3, "duration": 0.2, "gain": 0.3, "pan": 1}]})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->channels(), 2);
  EXPECT_NEAR(c->length(), 0.5, 1e-4);
  // Reads one sample of the given channel, without its sign because a square wave may be in either
  // half. The 44100 and the stride of 2 rely on the recipe being stereo and leaving its sample
  // rate at the default: 0.1 s on the left is index 8820.
  auto at = [&](double t, int ch) { return std::fabs(c->data()[size_t(t * 44100) * 2 + ch]); };
  // 0.3 times the square root of 2 is about 0.424, so a layer panned fully to one side is louder
  // there than its plain gain.
  EXPECT_NEAR(at(0.1, 0), 0.3 * std::sqrt(2.0), 0.01);  // hard left carries the full power
  EXPECT_NEAR(at(0.1, 1), 0.0, 1e-6);
  // The absolute values cannot cancel, so a sum near zero means both channels are silent.
  EXPECT_NEAR(at(0.25, 0) + at(0.25, 1), 0.0, 1e-6);  // the gap between the layers
  EXPECT_NEAR(at(0.4, 0), 0.0, 1e-6);
  EXPECT_NEAR(at(0.4, 1), 0.3 * std::sqrt(2.0), 0.01);
}

// In the note list "-" holds the note before it and an empty string is a rest. A4 therefore sounds
// from 0 to 0.25 s and A5 starts on step 4, at 0.5 s.
TEST(Recipe, SequencePlaysNotesOnTheirStepsAndLoopsSeamlessly) {
  // 120 bpm, 4 steps a beat: 0.125 s a step; 8 steps twice = 2 s.
  auto c = Render(R"({"sequence": {"tempo": 120, "stepsPerBeat": 4, "repeats": 2, "tracks": [
      {"instrument": {"wave": "sine", "envelope": {"type": "adsr", "attack": 0.001, "decay": 0.001,
         "sustain": 1, "release": 0.2}},
       "notes": ["A4", "-", "", "", "A5", "", "", "A3"], "gate": 1}]}})");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->length(), 2.0, 1e-4);
  EXPECT_NEAR(ZeroCrossings(*c, 0.01, 0.24), 0.23 * 880, 4);   // A4 held for two steps
  EXPECT_NEAR(ZeroCrossings(*c, 0.51, 0.61), 0.10 * 1760, 4);  // A5
  // A4 ends at 0.25 s and its release at 0.45 s, which leaves this window silent until A5 starts
  // at 0.5 s.
  EXPECT_LT(Rms(*c, 0.46, 0.49), 0.01);                        // a rest after the release
  // The last note's release (0.2 s past the end) wraps to the start of the loop.
  auto dry = Render(R"({"loop": false, "sequence": {"tempo": 120, "tracks": [
      {"instrument": {"wave": "sine", "envelope": {"type": "adsr", "release": 0.2}},
       "notes": ["", "", "", "C4"], "gate": 1}]}})");
  auto wet = Render(R"({"sequence": {"tempo": 120, "tracks": [
      {"instrument": {"wave": "sine", "envelope": {"type": "adsr", "release": 0.2}},
       "notes": ["", "", "", "C4"], "gate": 1}]}})");
  ASSERT_TRUE(dry && wet);
  // Without looping the release is kept as a tail after the last step; with looping the length
  // stays at exactly four steps.
  EXPECT_NEAR(dry->length(), 0.5 + 0.2, 1e-3);
  EXPECT_NEAR(wet->length(), 0.5, 1e-4);
  EXPECT_LT(Rms(*dry, 0, 0.1), 1e-6);
  EXPECT_GT(Rms(*wet, 0, 0.05), 0.05);
}

TEST(Recipe, ShorterTracksRepeatAndHitsUseTheInstrumentPitch) {
  // One step lasts a second. The first track is four nulls, which are rests, and is there to set
  // the length of 4 s; the second has two steps and so plays twice.
  auto c = Render(R"({"sequence": {"tempo": 60, "stepsPerBeat": 1, "tracks": [
      {"instrument": {"wave": "sine", "duration": 0.01}, "notes": [null, null, null, null]},
      {"instrument": {"wave": "sine", "frequency": 100, "envelope": {"type": "exponential",
         "decay": 0.05}}, "notes": ["x", ""]}]}})");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->length(), 4.0, 1e-4);
  EXPECT_GT(Rms(*c, 0.0, 0.1), 0.1);
  EXPECT_GT(Rms(*c, 2.0, 2.1), 0.1);   // the two-step track again at step 2
  EXPECT_LT(Rms(*c, 1.0, 1.1), 1e-3);  // rest
  // The "x" carries no pitch of its own, so the instrument's 100 Hz is used: 0.1 s is 10 cycles,
  // or 20 crossings.
  EXPECT_NEAR(ZeroCrossings(*c, 2.0, 2.1), 20, 2);
}

TEST(Recipe, BadRecipesSayWhatIsWrong) {
  // A recipe and a piece of the error it must produce. Where a field is at fault the message leads
  // with its path, list indices included, so an author can find it in a long file.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"voices": [)", "not valid JSON"},
      {R"([1, 2])", "expected an object"},
      {R"({})", "nothing to render"},
      {R"({"voices": [{"wave": "sine2"}]})", "voices[0].wave: 'sine2' is not one of"},
      {R"({"voices": [{"frequency": 3}]})", "voices[0].wave: missing"},
      {R"({"voices": [{"wave": "sine", "frequncy": 440}]})", "voices[0].frequncy: unknown key"},
      {R"({"voices": [{"wave": "sine", "duration": -1}]})", "voices[0].duration: must be between"},
      {R"({"voices": [{"wave": "sine", "duration": 500}]})", "voices[0].duration: must be between"},
      {R"({"voices": [{"wave": "sine", "gain": "loud"}]})", "voices[0].gain: expected a number"},
      {R"({"sampleRate": 22050, "voices": [{"wave": "sine"}]})",
       "sampleRate: must be 44100 or 48000"},
      {R"({"channels": 6, "voices": [{"wave": "sine"}]})", "channels: must be between 1 and 2"},
      {R"({"voices": [{"wave": "sine", "envelope": {"type": "ahdsr"}}]})",
       "voices[0].envelope.type: 'ahdsr' is not one of"},
      {R"({"voices": [{"wave": "sine", "envelope": {"type": "adsr", "sustain": 2}}]})",
       "voices[0].envelope.sustain: must be between 0 and 1"},
      {R"({"sequence": {"tracks": [{"instrument": {"wave": "sine"}, "notes": ["H4"]}]}})",
       "sequence.tracks[0].notes[0]: 'H4' is not a note"},
      {R"({"sequence": {"tracks": [{"instrument": {"wave": "sine"}, "notes": ["-", "C4"]}]}})",
       "sequence.tracks[0].notes[0]: '-' holds a note"},
      {R"({"sequence": {"tracks": []}})", "sequence.tracks: expected a list of tracks"},
      {R"({"sequence": {"tracks": [{"instrument": {"wave": "sine", "start": 1}, "notes": ["C4"]}]}})",
       "sequence.tracks[0].instrument.start"},
  };
  for (const Case& k : cases) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy a later
    // one.
    std::string error;
    EXPECT_EQ(RenderRecipe(k.text, "bad", &error), nullptr) << k.text;
    EXPECT_NE(error.find(k.message), std::string::npos) << k.text << " -> " << error;
    // The text goes into a single log line, so it must not contain a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Gives each test an empty content root of its own. The process id in the folder name keeps test
// processes running at the same time apart.
class RecipeFiles : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() / ("ironpost-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Audio");
    // Set after the base set-up, so nothing done there can replace this root.
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The root is moved away before the folder is removed, so it does not point at a deleted
    // directory.
    Resources::SetRoot(testing_support::AssetsDir());
    fs::remove_all(dir);
  }
  // The stream is a temporary and closes within the statement, so a load on the next line sees the
  // whole text. Folders are not created here; Audio is made in SetUp.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  fs::path dir;
};

TEST_F(RecipeFiles, ResourceLoadRendersOnceAndCaches) {
  Write("Audio/Beep.json", R"({"voices": [{"wave": "sine", "duration": 0.1}]})");
  auto a = Resources::Load<AudioClip>("Audio/Beep");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "Beep");
  EXPECT_NEAR(a->length(), 0.1f, 1e-4);
  // Comparing pointers shows that the second load returns the same clip instead of rendering
  // again.
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Beep"), a);
}

TEST_F(RecipeFiles, BadRecipeLogsOneLineNamingTheFileAndYieldsNull) {
  Write("Audio/Broken.json", R"({"voices": [{"wave": "sine", "gain": -2}]})");
  Asset<AudioClip> clip("Audio/Broken");
  EXPECT_EQ(clip.get(), nullptr);
  EXPECT_FALSE(clip);  // asked again: still null, not logged again
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Broken"), nullptr);
  // By now the clip has been asked for three times, through get, the bool test and Load, and the
  // log must still hold one line.
  ASSERT_EQ(log.Count("Broken"), 1) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_TRUE(log.Contains("Broken.json': voices[0].gain: must be between 0 and 16"));

  // A missing file follows the same rule: null on both loads, one log line.
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Missing"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Missing"), nullptr);
  EXPECT_EQ(log.Count("Audio clip 'Audio/Missing': no such file"), 1);
}

TEST(ShippedSounds, EveryRecipeRendersWithinBounds) {
  // Every sound the game ships renders, is audible, does not clip and has a sensible length.
  struct Case {
    const char* path;
    double minLength, maxLength;
  } cases[] = {{"Audio/Gunshot", 0.2, 0.8},
               {"Audio/Explosion", 0.8, 3.0},
               {"Audio/Click", 0.02, 0.1},
               {"Audio/Coin", 0.3, 0.6},
               {"Audio/MusicLoop", 4.28, 4.29}};  // 32 steps at 112 bpm
  // This test has no fixture, so it sets the content root itself.
  Resources::SetRoot(testing_support::AssetsDir());
  for (const Case& k : cases) {
    std::string file = Resources::FindFile(k.path, {".json"});
    ASSERT_FALSE(file.empty()) << k.path;
    auto c = LoadAudioClipFile(file, k.path);
    ASSERT_NE(c, nullptr) << k.path;
    EXPECT_GE(c->length(), k.minLength) << k.path;
    EXPECT_LE(c->length(), k.maxLength) << k.path;
    EXPECT_GT(c->Peak(), 0.2f) << k.path;
    EXPECT_LE(c->Peak(), 1.0f) << k.path;
  }
  // Every other recipe under Audio/ renders too.
  for (auto& f : fs::directory_iterator(fs::path(testing_support::AssetsDir()) / "Audio")) {
    if (f.path().extension() == ".json") {
      EXPECT_NE(LoadAudioClipFile(f.path().string(), "x"), nullptr) << f.path();
    }
  }
}

}  // namespace
