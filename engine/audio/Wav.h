#pragma once
// RIFF WAVE in memory: PCM 8/16/24/32-bit or 32-bit float, mono or stereo.
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// Null and *error set to one line if the bytes are not a WAV file we can read.
std::shared_ptr<AudioClip> ReadWav(const std::string& bytes, const std::string& name,
                                   std::string* error);
// 16-bit PCM (tools: hear what a recipe renders).
std::string EncodeWav16(const AudioClip& clip);

}  // namespace engine
