/*
 * Tracks what each source is playing and sends commands to the voices that make the sound. Play
 * and the one-shot calls start voices under new ids; the source then counts their time itself from
 * the clip length and pitch, with no word back from the voices. Advance runs for each listed
 * source, moves those clocks, drops what has ended, and sends gain, pitch and loop only where they
 * differ from the last values sent. Public fields can therefore be changed freely between frames
 * and take effect at the next Advance.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Voices.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kEndSlack = 1e-6;  // seconds; float frame times must not add a frame

std::vector<AudioSource*>& Sources() {
  static std::vector<AudioSource*> s;
  return s;
}

std::set<std::string>& WarnedGroups() {
  static std::set<std::string> w;
  return w;
}

void SendOp(VoiceCommand::Op op, uint32_t voice, float gain = 1, float pitch = 1, bool loop = false,
            double position = 0) {
  VoiceCommand c;
  c.op = op;
  c.voice = voice;
  c.gain = gain;
  c.pitch = pitch;
  c.loop = loop;
  c.position = position;
  audio_detail::Send(std::move(c));
}

}  // namespace

namespace audio_detail {
void AdvanceSources(float dt) {
  auto& list = Sources();
  for (size_t i = 0; i < list.size(); ++i) list[i]->Advance(dt);
}
// Forgets which missing groups were reported, so they are warned about again after a reset.
void ResetSources() { WarnedGroups().clear(); }
}  // namespace audio_detail

AudioSource::AudioSource() {
  index_ = Sources().size();
  Sources().push_back(this);
}

// Takes the source out of the list without shifting the others: the last one moves into the free
// slot and learns its new index. Removing slot 1 of 4 moves the source in slot 3 to slot 1. If
// this source is itself the last, the copy changes nothing and the pop removes it.
AudioSource::~AudioSource() {
  Stop();
  auto& list = Sources();
  list[index_] = list.back();
  list[index_]->index_ = index_;
  list.pop_back();
}

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clip);
  v("playOnAwake", playOnAwake);
  v("loop", loop);
  v("volume", volume);
  v("pitch", pitch);
  v("mute", mute);
  v("outputAudioMixerGroup", outputAudioMixerGroup);
}

// Caches the lookup, a failed one included, until the name or the mixer generation changes. The
// returned pointer should not be kept across frames, as a mixer may be replaced or forgotten.
AudioMixerGroup* AudioSource::mixerGroup() {
  if (outputAudioMixerGroup.empty()) return nullptr;
  if (outputAudioMixerGroup == groupName_ && groupGeneration_ == AudioMixer::Generation())
    return group_;
  group_ = AudioMixer::FindGroupByPath(outputAudioMixerGroup);
  groupName_ = outputAudioMixerGroup;
  groupGeneration_ = AudioMixer::Generation();  // after the lookup, which may load mixers
  if (!group_ && WarnedGroups().insert(groupName_).second)
    Log::Warning("AudioSource on '" + name() + "': no audio mixer group '" + groupName_ +
                 "'; playing it unmixed");
  return group_;
}

float AudioSource::Gain() {
  if (mute) return 0;
  // A volume that is not finite counts as silence, while a pitch that is not finite counts as
  // normal speed.
  float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  AudioMixerGroup* g = mixerGroup();
  return g ? v * g->EffectiveGain() : v;
}

float AudioSource::Pitch() const {
  return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
}

void AudioSource::Play() {
  std::shared_ptr<AudioClip> c = clip.shared();
  if (voice_) SendOp(VoiceCommand::Op::Stop, voice_);
  voice_ = 0;
  playing_.reset();
  time_ = 0;
  // voice_ is already 0 here, so the Resume goes only to one-shots that were paused along with the
  // old clip.
  if (paused_) UnPause();
  if (!c || c->samples() == 0) return;
  playing_ = c;
  voice_ = audio_detail::NewVoiceId();
  // Recorded as sent because the Start command carries them; Advance then reports only later
  // changes.
  sentGain_ = Gain();
  sentPitch_ = Pitch();
  sentLoop_ = loop;
  VoiceCommand cmd;
  cmd.op = VoiceCommand::Op::Start;
  cmd.voice = voice_;
  cmd.clip = std::move(c);
  cmd.gain = sentGain_;
  cmd.pitch = sentPitch_;
  cmd.loop = loop;
  audio_detail::Send(std::move(cmd));
}

void AudioSource::StartOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c || c->samples() == 0) return;
  // The scale has no upper limit, so a one-shot may be louder than the source's own volume allows.
  float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  OneShot s{audio_detail::NewVoiceId(), c, 0.0, scale, Gain() * scale};
  if (!voice_) sentPitch_ = Pitch();
  VoiceCommand cmd;
  cmd.op = VoiceCommand::Op::Start;
  cmd.voice = s.voice;
  cmd.clip = std::move(c);
  cmd.gain = s.sentGain;
  cmd.pitch = Pitch();
  oneShots_.push_back(std::move(s));
  audio_detail::Send(std::move(cmd));
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
  if (!c) return;
  // Clips are owned by the resource cache or by their maker; a stray one cannot be kept.
  std::shared_ptr<AudioClip> owned = c->weak_from_this().lock();
  if (!owned) {
    Log::Warning("PlayOneShot: clip '" + c->name + "' is not held by a shared_ptr; not played");
    return;
  }
  StartOneShot(std::move(owned), volumeScale);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& c, float volumeScale) {
  StartOneShot(c.shared(), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  StartOneShot(std::move(c), volumeScale);
}

// Takes the operation as an int, so the header does not need the VoiceCommand type.
void AudioSource::SendAll(int op) {
  auto o = static_cast<VoiceCommand::Op>(op);
  if (voice_) SendOp(o, voice_);
  for (auto& s : oneShots_) SendOp(o, s.voice);
}

// The commands go out first, as the voice ids are lost once the state is cleared. A second call
// finds no voices and sends nothing, so OnDisable, OnDestroy and the destructor can each call it.
void AudioSource::Stop() {
  SendAll(int(VoiceCommand::Op::Stop));
  voice_ = 0;
  playing_.reset();
  oneShots_.clear();
  time_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  // An idle source ignores the call, so it cannot be left paused with nothing to resume.
  if (paused_ || (!playing_ && oneShots_.empty())) return;
  paused_ = true;
  SendAll(int(VoiceCommand::Op::Pause));
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  SendAll(int(VoiceCommand::Op::Resume));
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  if (!playing_ || !std::isfinite(seconds)) return;
  time_ = std::clamp(double(seconds), 0.0, playing_->lengthExact());
  // The position is sent in frames: 0.5 s of a 44100 Hz clip is 22050.
  SendOp(VoiceCommand::Op::Seek, voice_, 1, 1, false, time_ * playing_->frequency());
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Advance(float dt) {
  if (!playing_ && oneShots_.empty()) return;
  const float p = Pitch();
  // Clip seconds, not real ones: 0.016 s at pitch 2 moves 0.032 s. When paused the step is 0, but
  // the updates below still go out.
  const double step = paused_ ? 0.0 : double(std::max(0.0f, dt)) * p;
  if (playing_) {
    time_ += step;
    double len = playing_->lengthExact();
    if (loop) {
      // Keeps the overshoot, so a 1 s loop at 1.01 s goes on from 0.01 s. The length is above zero
      // because Play refuses empty clips.
      if (time_ >= len) time_ = std::fmod(time_, len);
    } else if (time_ >= len - kEndSlack) {
      playing_.reset();  // the voice ends by itself at the same sample
      voice_ = 0;
      time_ = 0;
    }
  }
  for (size_t i = 0; i < oneShots_.size();) {
    oneShots_[i].time += step;
    if (oneShots_[i].time >= oneShots_[i].clip->lengthExact() - kEndSlack)
      oneShots_.erase(oneShots_.begin() + long(i));
    else
      ++i;
  }
  // Volume, mute, mixer, pitch and loop changes reach the voices before this frame's samples.
  const float g = Gain();
  if (voice_ && g != sentGain_) SendOp(VoiceCommand::Op::Gain, voice_, g);
  sentGain_ = g;
  for (auto& s : oneShots_)
    if (g * s.volumeScale != s.sentGain) {
      s.sentGain = g * s.volumeScale;
      SendOp(VoiceCommand::Op::Gain, s.voice, s.sentGain);
    }
  if (p != sentPitch_) {
    if (voice_) SendOp(VoiceCommand::Op::Pitch, voice_, 1, p);
    for (auto& s : oneShots_) SendOp(VoiceCommand::Op::Pitch, s.voice, 1, p);
    sentPitch_ = p;
  }
  if (voice_ && loop != sentLoop_) SendOp(VoiceCommand::Op::Loop, voice_, 1, 1, loop);
  sentLoop_ = loop;
}

}  // namespace engine
