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

namespace {

// Mixes (or, with out null, only advances) one voice for frames output frames. Positions are
// start + k * step within a run, so rendering and advancing end a voice on the same frame.
// Returns true when the voice has ended.
template <int Ch>
bool Run(const float* d, long long n, double& position, double step, bool loop, float g0, float g1,
         int ramp, float* out, int frames) {
  int f = 0;
  while (f < frames) {
    if (!loop && position >= double(n) - kEndSlack) return true;
    if (position >= double(n)) position = std::fmod(position, double(n));
    // Frames whose interpolation stays inside the clip (index + 1 < n).
    double room = double(n - 1) - position;
    long long safe =
        step > 0 ? static_cast<long long>(std::ceil(room / step)) : (room > 0 ? frames : 0);
    while (safe > 0 && step > 0 && position + step * double(safe - 1) >= double(n - 1)) --safe;
    int run = int(std::clamp<long long>(safe, 0, frames - f));
    if (run == 0) {
      // The last frame of the clip: interpolate towards the start of a loop, or to silence.
      if (out) {
        long long i = n - 1;
        float t = float(position - double(i));
        float g = f < ramp ? g0 + (g1 - g0) * float(f + 1) / float(ramp) : g1;
        for (int c = 0; c < VoiceRenderer::kChannels; ++c) {
          int sc = Ch == 1 ? 0 : c;
          float a = d[i * Ch + sc], b = loop ? d[sc] : 0.0f;
          out[size_t(f) * VoiceRenderer::kChannels + c] += (a + (b - a) * t) * g;
        }
      }
      position += step;
      ++f;
      continue;
    }
    if (out) {
      float* o = out + size_t(f) * VoiceRenderer::kChannels;
      for (int k = 0; k < run; ++k) {
        double p = position + step * k;
        long long i = static_cast<long long>(p);
        float t = float(p - double(i));
        int fk = f + k;
        float g = fk < ramp ? g0 + (g1 - g0) * float(fk + 1) / float(ramp) : g1;
        const float* a = d + i * Ch;
        if constexpr (Ch == 1) {
          float v = (a[0] + (a[1] - a[0]) * t) * g;
          o[2 * k] += v;
          o[2 * k + 1] += v;
        } else {
          o[2 * k] += (a[0] + (a[2] - a[0]) * t) * g;
          o[2 * k + 1] += (a[1] + (a[3] - a[1]) * t) * g;
        }
      }
    }
    position += step * run;
    f += run;
  }
  return !loop && position >= double(n) - kEndSlack;
}

}  // namespace

void VoiceRenderer::Render(float* out, int frames) {
  if (out) std::fill(out, out + size_t(frames) * kChannels, 0.0f);
  // Gain changes glide over a few milliseconds instead of clicking.
  const int ramp = std::max(1, std::min(frames, rate_ / 200));
  for (size_t vi = 0; vi < voices_.size();) {
    Voice& v = voices_[vi];
    if (v.paused) {
      ++vi;
      continue;
    }
    const AudioClip& clip = *v.clip;
    const double step = double(v.pitch) * clip.frequency() / rate_;
    bool ended = clip.channels() == 1 ? Run<1>(clip.data().data(), clip.samples(), v.position, step,
                                               v.loop, v.gain, v.targetGain, ramp, out, frames)
                                      : Run<2>(clip.data().data(), clip.samples(), v.position, step,
                                               v.loop, v.gain, v.targetGain, ramp, out, frames);
    v.gain = v.targetGain;
    if (ended)
      Retire(vi);
    else
      ++vi;
  }
  if (out)
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceRenderer::Advance(int frames) { Render(nullptr, frames); }

}  // namespace engine
