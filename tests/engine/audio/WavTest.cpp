/*
 * Assembles WAV files in memory byte by byte and checks what the reader makes of them, so no
 * binary fixtures are needed. Le writes the little-endian numbers, Pcm16 turns integers into
 * sample bytes, and Wav wraps them in RIFF chunks. Samples are expected as floats from -1 to 1,
 * interleaved by channel. Further tests cover rejected input, a round trip through the encoder,
 * and loading through Resources.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Wav.h"
#include "engine/content/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Appends the low bytes of v, lowest first: 0x400000 in 3 bytes becomes 00 00 40. The count must
// not exceed 4, the width of v.
void Le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// A WAV file written byte by byte, with optional chunks before the data.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& samples, const std::string& extraChunk = "") {
  std::string fmt;
  Le(fmt, format, 2);
  Le(fmt, channels, 2);
  Le(fmt, rate, 4);
  // Bytes per second, then bytes per frame: 16-bit mono at 44100 Hz gives 88200 and 2.
  Le(fmt, rate * channels * bits / 8, 4);
  Le(fmt, channels * bits / 8, 2);
  Le(fmt, bits, 2);
  std::string body = "WAVEfmt ";
  Le(body, uint32_t(fmt.size()), 4);
  body += fmt + extraChunk + "data";
  Le(body, uint32_t(samples.size()), 4);
  body += samples;
  std::string out = "RIFF";
  // The RIFF size counts what follows the 8-byte header, so it includes the WAVE tag.
  Le(out, uint32_t(body.size()), 4);
  return out + body;
}

std::string Pcm16(std::initializer_list<int> v) {
  std::string s;
  // The casts keep the low 16 bits in two's complement, so -32768 is written as 00 80.
  for (int x : v) Le(s, uint32_t(uint16_t(int16_t(x))), 2);
  return s;
}

TEST(Wav, Reads16BitMonoSamples) {
  std::string e;
  auto c = ReadWav(Wav(1, 1, 44100, 16, Pcm16({0, 16384, -32768, 32767, -8192})), "w", &e);
  ASSERT_NE(c, nullptr) << e;
  EXPECT_EQ(c->frequency(), 44100);
  EXPECT_EQ(c->channels(), 1);
  ASSERT_EQ(c->samples(), 5);
  // Samples are divided by 32768, so the lowest value is exactly -1 and the highest falls just
  // short of 1.
  std::vector<float> want = {0, 0.5f, -1, 32767 / 32768.0f, -0.25f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(c->data()[i], want[i]) << i;
}

TEST(Wav, SkipsUnknownChunksAndReadsStereo) {
  // A LIST chunk of odd length (padded) sits between fmt and data.
  std::string list = "LIST";
  // The size field says 5 although 6 bytes follow, because RIFF leaves the pad byte out of it. A
  // reader that did not skip the pad would miss the data chunk by one byte.
  Le(list, 5, 4);
  list += std::string("abcde") + '\0';
  std::string e;
  auto c = ReadWav(Wav(1, 2, 48000, 16, Pcm16({100, -100, 32767, -32768}), list), "w", &e);
  ASSERT_NE(c, nullptr) << e;
  EXPECT_EQ(c->channels(), 2);
  EXPECT_EQ(c->frequency(), 48000);
  // samples() counts per channel: four values in stereo are two.
  ASSERT_EQ(c->samples(), 2);
  EXPECT_FLOAT_EQ(c->data()[1], -100 / 32768.0f);
  EXPECT_FLOAT_EQ(c->data()[3], -1.0f);
}

TEST(Wav, ReadsOtherSampleFormats) {
  std::string f32;
  float vals[] = {0.25f, -0.75f};
  for (float v : vals) {
    uint32_t u;
    // Copies the float's bit pattern into an integer so that Le can write it out.
    std::memcpy(&u, &v, 4);
    Le(f32, u, 4);
  }
  std::string e;
  auto c = ReadWav(Wav(3, 1, 44100, 32, f32), "f", &e);
  ASSERT_NE(c, nullptr) << e;
  EXPECT_FLOAT_EQ(c->data()[1], -0.75f);
  // 8-bit WAV samples are unsigned with silence at 0x80, so 0 is the lowest level. The explicit
  // length keeps the zero byte in the string.
  auto c8 = ReadWav(Wav(1, 1, 44100, 8, std::string("\x80\xff\x00", 3)), "b", &e);
  ASSERT_NE(c8, nullptr) << e;
  EXPECT_FLOAT_EQ(c8->data()[0], 0.0f);
  EXPECT_FLOAT_EQ(c8->data()[2], -1.0f);
  std::string s24;
  Le(s24, 0x400000, 3);  // +0.5
  // The top bit of the 24 is the sign, so the reader has to extend it: 0xC00000 means -0x400000,
  // and over 0x800000 that is -0.5.
  Le(s24, 0xC00000, 3);  // -0.5
  auto c24 = ReadWav(Wav(1, 1, 48000, 24, s24), "t", &e);
  ASSERT_NE(c24, nullptr) << e;
  EXPECT_FLOAT_EQ(c24->data()[0], 0.5f);
  EXPECT_FLOAT_EQ(c24->data()[1], -0.5f);
}

TEST(Wav, RejectsWhatItCannotPlay) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"hello", "not a RIFF WAVE file"},
      {Wav(1, 6, 44100, 16, Pcm16({1, 2, 3, 4, 5, 6})), "6 channels"},
      {Wav(1, 1, 44100, 12, Pcm16({1})), "unsupported sample format"},
      {Wav(2, 1, 44100, 4, Pcm16({1})), "unsupported sample format (code 2"},
      {Wav(1, 1, 100, 16, Pcm16({1})), "sample rate 100 Hz"},
      {std::string("RIFF\x04\0\0\0WAVE", 12), "no fmt chunk"},
  };
  for (auto& k : cases) {
    std::string e;
    EXPECT_EQ(ReadWav(k.bytes, "x", &e), nullptr) << k.message;
    EXPECT_NE(e.find(k.message), std::string::npos) << e;
  }
}

TEST(Wav, EncodeRoundTripsWithin16BitPrecision) {
  auto c = AudioClip::Create("r", 300, 2, 44100);
  for (size_t i = 0; i < c->data().size(); ++i) c->data()[i] = float(std::sin(double(i) * 0.01));
  std::string e;
  auto back = ReadWav(EncodeWav16(*c), "r", &e);
  ASSERT_NE(back, nullptr) << e;
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->samples(), 300);
  for (size_t i = 0; i < c->data().size(); ++i)
    EXPECT_NEAR(back->data()[i], c->data()[i], 1.0 / 32000);
}

TEST(Wav, LoadsAsAResourceAndLogsACorruptFile) {
  fs::path dir = fs::temp_directory_path() / ("ironpost-wav-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Audio");
  std::ofstream(dir / "Audio/Tone.wav", std::ios::binary)
      << Wav(1, 1, 48000, 16, Pcm16({0, 1000, 2000}));
  // The RIFF and WAVE tags are right, so the file passes the first check and fails later for want
  // of a fmt chunk.
  std::ofstream(dir / "Audio/Junk.wav", std::ios::binary) << "RIFF????WAVEjunk";
  // There is no fixture here, so the test saves the root, registers the loader and captures the
  // log itself, and puts the root back at the end.
  std::string root = Resources::Root();
  Resources::SetRoot(dir.string());
  RegisterAudioClipLoader();
  LogCapture log;
  auto tone = Resources::Load<AudioClip>("Audio/Tone");
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->samples(), 3);
  EXPECT_EQ(tone->name, "Tone");
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Junk.wav"), nullptr);
  EXPECT_EQ(log.Count("Junk.wav': no fmt chunk"), 1);
  Resources::SetRoot(root);
  fs::remove_all(dir);
}

}  // namespace
