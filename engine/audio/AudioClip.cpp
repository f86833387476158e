/*
 * Holds sound samples in memory and turns resource files into clips. The registered loader asks
 * Resources for a .json or .wav file, takes the clip's name from the path, and passes the bytes to
 * the recipe renderer or the WAV reader by extension. A path that fails goes into a set, and later
 * requests for it return null without another log line until that set is cleared.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthFrames, int channels,
                                             int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->channels_ = std::clamp(channels, 1, 2);
  c->frequency_ = std::max(1, frequency);
  c->frames_ = std::max(0, lengthFrames);
  c->data_.assign(size_t(c->frames_) * c->channels_, 0.0f);
  return c;
}

bool AudioClip::SetData(const float* samples, size_t count, int offsetFrames) {
  // The offset counts frames but count counts single floats: frame 10 of a stereo clip is float
  // 20. The clamp keeps a negative offset from wrapping in size_t; the next line then refuses it.
  size_t at = size_t(std::max(0, offsetFrames)) * channels_;
  if (offsetFrames < 0 || at + count > data_.size()) return false;
  std::memcpy(data_.data() + at, samples, count * sizeof(float));
  return true;
}

float AudioClip::Peak() const {
  float p = 0;
  for (float s : data_) p = std::max(p, std::fabs(s));
  return p;
}

std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& file, const std::string& name) {
  std::string bytes, error;
  if (!Resources::ReadText(file, bytes)) {
    Log::Error("Audio clip '" + file + "': cannot be read");
    return nullptr;
  }
  bool wav = file.size() >= 4 && file.compare(file.size() - 4, 4, ".wav") == 0;
  auto clip = wav ? ReadWav(bytes, name, &error) : RenderRecipe(bytes, name, &error);
  if (!clip) Log::Error("Audio clip '" + file + "': " + error);
  return clip;
}

namespace {
std::set<std::string>& Failed() {
  static std::set<std::string> f;
  return f;
}
}  // namespace

void ForgetFailedAudioClips() { Failed().clear(); }

void RegisterAudioClipLoader() {
  Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
    // Failures are not cached by Resources; say so once, not on every access.
    std::string key = Resources::Root() + "|" + path;
    // The key includes the content root, so a path that failed under one root is still tried under
    // another.
    if (Failed().count(key)) return nullptr;
    std::string file = Resources::FindFile(path, {".json", ".wav"});
    std::shared_ptr<AudioClip> clip;
    if (file.empty()) {
      Log::Error("Audio clip '" + path + "': no such file (" + path + ".json or .wav under " +
                 Resources::Root() + ")");
    } else {
      auto slash = path.find_last_of('/');
      std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      auto dot = name.find_last_of('.');
      // Cuts at the last dot, so "Gun.v2" becomes "Gun"; a name whose only dot comes first is kept
      // whole.
      if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
      clip = LoadAudioClipFile(file, name);
    }
    if (!clip) Failed().insert(key);
    return clip;
  });
}

}  // namespace engine
