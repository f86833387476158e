#include "engine/audio/Voices.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {
// Rounding in the position sum must not keep a voice one buffer past its end.
constexpr double kEndSlack = 1e-6;
}  // namespace

VoiceRenderer::VoiceRenderer() {
  voices_.reserve(256);
  retired.reserve(256);
}

VoiceRenderer::Voice* VoiceRenderer::Find(uint32_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void VoiceRenderer::Retire(size_t i) {
  retired.push_back(std::move(voices_[i].clip));
  voices_[i] = std::move(voices_.back());
  voices_.pop_back();
}

void VoiceRenderer::Apply(std::vector<VoiceCommand>& cmds) {
  for (VoiceCommand& c : cmds) {
    using Op = VoiceCommand::Op;
    if (c.op == Op::Start) {
      if (!c.clip || c.clip->samples() == 0) continue;
      voices_.push_back({c.voice, std::move(c.clip), c.position, c.gain, c.gain,
                         std::max(0.0f, c.pitch), c.loop, false});
      continue;
    }
    if (c.op == Op::StopAll) {
      while (!voices_.empty()) Retire(voices_.size() - 1);
      continue;
    }
    Voice* v = Find(c.voice);
    if (!v) continue;  // ended on its own meanwhile
    switch (c.op) {
      case Op::Stop:
        Retire(size_t(v - voices_.data()));
        break;
      case Op::Pause:
        v->paused = true;
        break;
      case Op::Resume:
        v->paused = false;
        break;
      case Op::Gain:
        v->targetGain = c.gain;
        break;
      case Op::Pitch:
        v->pitch = std::max(0.0f, c.pitch);
        break;
      case Op::Loop:
        v->loop = c.loop;
        break;
      case Op::Seek:
        v->position = std::max(0.0, c.position);
        break;
      default:
        break;
    }
  }
  cmds.clear();
}

void VoiceRenderer::Render(float* out, int frames) {
  std::fill(out, out + size_t(frames) * kChannels, 0.0f);
  // Gain changes glide over a few milliseconds instead of clicking.
  const int ramp = std::max(1, std::min(frames, rate_ / 200));
  for (size_t vi = 0; vi < voices_.size();) {
    Voice& v = voices_[vi];
    if (v.paused) {
      ++vi;
      continue;
    }
    const AudioClip& clip = *v.clip;
    const float* d = clip.data().data();
    const int ch = clip.channels();
    const long long n = clip.samples();
    const double step = double(v.pitch) * clip.frequency() / rate_;
    const float g0 = v.gain, g1 = v.targetGain;
    bool ended = false;
    for (int f = 0; f < frames; ++f) {
      if (!v.loop && v.position >= double(n) - kEndSlack) {
        ended = true;
        break;
      }
      if (v.position >= double(n)) v.position = std::fmod(v.position, double(n));
      long long i = static_cast<long long>(v.position);
      float t = float(v.position - double(i));
      long long j = i + 1 < n ? i + 1 : (v.loop ? 0 : -1);
      float g = f < ramp ? g0 + (g1 - g0) * float(f + 1) / float(ramp) : g1;
      for (int c = 0; c < kChannels; ++c) {
        int sc = ch == 1 ? 0 : c;
        float a = d[i * ch + sc];
        float b = j >= 0 ? d[j * ch + sc] : 0.0f;
        out[size_t(f) * kChannels + c] += (a + (b - a) * t) * g;
      }
      v.position += step;
    }
    v.gain = g1;
    if (!ended && !v.loop && v.position >= double(n) - kEndSlack) ended = true;
    if (ended)
      Retire(vi);
    else
      ++vi;
  }
  for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
