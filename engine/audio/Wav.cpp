/*
 * Converts between WAV bytes in memory and clips of float samples. Reading first walks the chunk
 * list, noting the format fields and where the samples lie, and checks and decodes only after the
 * walk, so the two chunks may come in either order. Writing emits a fixed 44-byte header followed
 * by 16-bit samples. Both directions handle integers byte by byte, lowest byte first, so the
 * host's byte order does not matter.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xff));
  s.push_back(char(v >> 8));
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> ReadWav(const std::string& bytes, const std::string& name,
                                   std::string* error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
    if (error) *error = what;
    return nullptr;
  };
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t size = bytes.size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* pcm = nullptr;
  size_t pcmSize = 0;
  // If a chunk type repeats, the last one wins. A length running past the end of the bytes simply
  // ends the walk.
  for (size_t at = 12; at + 8 <= size;) {
    uint32_t len = U32(b + at + 4);
    const unsigned char* body = b + at + 8;
    size_t avail = size - (at + 8);
    if (std::memcmp(b + at, "fmt ", 4) == 0) {
      if (len < 16 || avail < 16) return fail("truncated fmt chunk");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      if (format == kExtensible) {
        if (len < 40 || avail < 40) return fail("truncated extensible fmt chunk");
        format = U16(body + 24);  // the sub-format GUID starts with the format code
      }
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      pcm = body;
      pcmSize = std::min<size_t>(len, avail);  // tolerate a data length past the end
    }
    // Chunks are padded to an even size and the length leaves the pad byte out: a length of 5
    // advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size_t(len) + (len & 1);
  }
  if (!rate) return fail("no fmt chunk");
  if (!pcm) return fail("no data chunk");
  if (channels != 1 && channels != 2)
    return fail(std::to_string(channels) + " channels (only mono and stereo are played)");
  if (rate < 8000 || rate > 192000) return fail("sample rate " + std::to_string(rate) + " Hz");
  // Passing this also guarantees a nonzero bytesPerFrame for the division below.
  bool ok = (format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
            (format == kFloat && bits == 32);
  if (!ok)
    return fail("unsupported sample format (code " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits)");
  size_t bytesPerFrame = size_t(bits / 8) * channels;
  // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo give 2 frames.
  size_t frames = pcmSize / bytesPerFrame;
  // Keeps the frame count within int for the cast below.
  if (frames > size_t(1) << 28) return fail("too long");
  auto clip = AudioClip::Create(name, int(frames), channels, int(rate));
  std::vector<float>& out = clip->data();
  for (size_t i = 0; i < frames * channels; ++i) {
    const unsigned char* p = pcm + i * (bits / 8);
    float v = 0;
    if (format == kFloat) {
      uint32_t u = U32(p);
      std::memcpy(&v, &u, 4);
      // Must come before the clamp, which would let NaN through.
      if (!std::isfinite(v)) v = 0;
      v = std::clamp(v, -1.0f, 1.0f);
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 255 gives about 0.992.
      v = (float(p[0]) - 128.0f) / 128.0f;
    } else if (bits == 16) {
      v = float(int16_t(U16(p))) / 32768.0f;
    } else if (bits == 24) {
      // Loads the three bytes into the top of the word so that shifting back down extends the
      // sign: FF FF FF becomes -1.
      int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      v = float(s) / 8388608.0f;
    } else {
      v = float(double(int32_t(U32(p))) / 2147483648.0);
    }
    out[i] = v;
  }
  return clip;
}

std::string EncodeWav16(const AudioClip& clip) {
  std::string s;
  uint32_t dataBytes = uint32_t(clip.data().size() * 2);
  s += "RIFF";
  // The RIFF size omits its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, kPcm);
  Put16(s, uint16_t(clip.channels()));
  Put32(s, uint32_t(clip.frequency()));
  Put32(s, uint32_t(clip.frequency() * clip.channels() * 2));
  Put16(s, uint16_t(clip.channels() * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (float f : clip.data())
    Put16(s, uint16_t(int16_t(std::clamp(std::lround(f * 32768.0f), -32768L, 32767L))));
  return s;
}

}  // namespace engine
