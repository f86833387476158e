/*
 * Renders sound clips from JSON recipes. The recipe is read strictly into a flat list of events,
 * each a voice with its start time and noise seed; a sequence adds one event per sounding note.
 * Each event is then rendered alone in mono, panned and added into the clip, and the sum is scaled
 * and clamped at the end. Reading errors are thrown with the path of the faulty key and become an
 * error text in RenderRecipe. Randomness comes only from seeds, so the same recipe gives the same
 * noise.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Json.h"

namespace engine {
namespace {
using json = nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
// Limits single time values in a recipe as well as the end of the latest voice.
constexpr double kMaxSeconds = 120.0;

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Because this does not return, callers can use a value straight after a failed check without an
// else branch.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw RecipeError(where.empty() ? what : where + ": " + what);
}

std::string Join(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

// Strict access to one JSON object: every key must be known, values checked against ranges.
class Node {
 public:
  // A misspelt key fails here instead of being silently ignored. The node keeps a reference to j,
  // so the JSON must outlive it.
  Node(const json& j, std::string where, std::initializer_list<const char*> keys)
      : j_(j), where_(std::move(where)) {
    if (!j.is_object()) Fail(where_, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) Fail(Join(where_, it.key()), "unknown key");
    }
  }
  // A key set to null counts as absent, so the caller's default applies.
  bool Has(const char* key) const { return j_.contains(key) && !j_.at(key).is_null(); }
  const json& At(const char* key) const { return j_.at(key); }
  std::string Where(const char* key) const { return Join(where_, key); }
  const std::string& where() const { return where_; }

  // The default skips the range check. Callers use this to pass -1 as "not set" where the range
  // itself starts above zero.
  double Number(const char* key, double def, double lo, double hi) const {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_number()) Fail(Where(key), "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
      Fail(Where(key), "must be between " + Fmt(lo) + " and " + Fmt(hi) + ", got " + Fmt(d));
    return d;
  }
  int Integer(const char* key, int def, int lo, int hi) const {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_number_integer()) Fail(Where(key), "expected an integer");
    // Read in a wide type so that the range check comes before the narrowing to int.
    long long i = v.get<long long>();
    if (i < lo || i > hi) Fail(Where(key), "must be between " + Fmt(lo) + " and " + Fmt(hi));
    return static_cast<int>(i);
  }
  bool Bool(const char* key, bool def) const {
    if (!Has(key)) return def;
    if (!j_.at(key).is_boolean()) Fail(Where(key), "expected true or false");
    return j_.at(key).get<bool>();
  }
  std::string Choice(const char* key, const std::string& def,
                     std::initializer_list<const char*> options) const {
    if (!Has(key)) return def;
    const json& v = j_.at(key);
    std::string list;
    for (const char* o : options) list += std::string(list.empty() ? "" : ", ") + o;
    if (!v.is_string()) Fail(Where(key), "expected one of " + list);
    std::string s = v.get<std::string>();
    for (const char* o : options)
      if (s == o) return s;
    Fail(Where(key), "'" + s + "' is not one of " + list);
  }
  static std::string Fmt(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
  }

 private:
  const json& j_;
  std::string where_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class EnvKind { Flat, Adsr, Exponential };

struct Voice {
  Wave wave = Wave::Sine;
  double frequency = 440, frequencyEnd = -1;  // < 0: no sweep
  bool exponentialSweep = true;
  double sweepTime = -1;  // < 0: the voice's duration
  double duty = 0.5;
  double start = 0, duration = 0.25;
  // Tells a given duration from the default one. An exponential voice rings out by its decay
  // unless the recipe set a duration.
  bool hasDuration = false;
  double gain = 1, pan = 0;
  EnvKind env = EnvKind::Flat;
  double attack = 0, decay = 0.1, sustain = 1, release = 0;
  double lowPass = -1, highPass = -1;
  uint64_t seed = 0;
  bool hasSeed = false;

  // Seconds from the voice's start to its last sample.
  double Span() const {
    switch (env) {
      case EnvKind::Adsr:
        return duration + release;
      case EnvKind::Exponential:
        // The level falls as exp(-t / decay), so it reaches 1/1000 after decay * ln(1000): a decay
        // of 0.1 s rings for about 0.69 s after the attack.
        return hasDuration ? duration : attack + decay * std::log(1000.0);  // down to -60 dB
      case EnvKind::Flat:
        break;
    }
    return duration;
  }
};

// Reads one voice and checks it. With instrument set, the voice is a template for notes, so a
// start time of its own is refused.
Voice ReadVoice(const json& j, const std::string& where, bool instrument) {
  Node n(j, where,
         {"wave", "frequency", "frequencyEnd", "sweep", "sweepTime", "duty", "start", "duration",
          "gain", "pan", "envelope", "lowPass", "highPass", "seed"});
  Voice v;
  if (!n.Has("wave")) Fail(n.Where("wave"), "missing (sine, square, saw, triangle or noise)");
  std::string w = n.Choice("wave", "sine", {"sine", "square", "saw", "triangle", "noise"});
  v.wave = w == "sine"       ? Wave::Sine
           : w == "square"   ? Wave::Square
           : w == "saw"      ? Wave::Saw
           : w == "triangle" ? Wave::Triangle
                             : Wave::Noise;
  // Noise may have frequency 0, which means a new random value for each sample; a higher value is
  // the rate at which values change.
  v.frequency =
      n.Number("frequency", v.wave == Wave::Noise ? 0 : 440, v.wave == Wave::Noise ? 0 : 1, 20000);
  v.frequencyEnd = n.Number("frequencyEnd", -1, 1, 20000);
  // Both sweep formulas start from the frequency, and the exponential one divides by it.
  if (v.frequencyEnd > 0 && v.frequency <= 0)
    Fail(n.Where("frequencyEnd"), "a sweep needs a frequency to start from");
  v.exponentialSweep = n.Choice("sweep", "exponential", {"exponential", "linear"}) == "exponential";
  v.sweepTime = n.Number("sweepTime", -1, 0.001, kMaxSeconds);
  v.duty = n.Number("duty", 0.5, 0.01, 0.99);
  if (instrument && n.Has("start"))
    Fail(n.Where("start"), "an instrument's start comes from its notes");
  v.start = n.Number("start", 0, 0, kMaxSeconds);
  v.hasDuration = n.Has("duration");
  v.duration = n.Number("duration", 0.25, 0.001, kMaxSeconds);
  v.gain = n.Number("gain", 1, 0, 16);
  v.pan = n.Number("pan", 0, -1, 1);
  v.lowPass = n.Number("lowPass", -1, 1, 24000);
  v.highPass = n.Number("highPass", -1, 1, 24000);
  v.hasSeed = n.Has("seed");
  v.seed = static_cast<uint64_t>(n.Integer("seed", 0, 0, 2147483647));
  if (n.Has("envelope")) {
    const json& e = n.At("envelope");
    std::string ew = n.Where("envelope");
    if (!e.is_object() || !e.contains("type"))
      Fail(ew, "expected an object with a type (adsr or exponential)");
    // The type is read first with the keys of both kinds allowed. A second node then applies the
    // list for that type, so "sustain" in an exponential envelope is an error.
    std::string type = Node(e, ew, {"type", "attack", "decay", "sustain", "release"})
                           .Choice("type", "adsr", {"adsr", "exponential"});
    if (type == "adsr") {
      Node en(e, ew, {"type", "attack", "decay", "sustain", "release"});
      v.env = EnvKind::Adsr;
      v.attack = en.Number("attack", 0.005, 0, kMaxSeconds);
      v.decay = en.Number("decay", 0.05, 0, kMaxSeconds);
      v.sustain = en.Number("sustain", 0.7, 0, 1);
      v.release = en.Number("release", 0.05, 0, kMaxSeconds);
    } else {
      Node en(e, ew, {"type", "attack", "decay"});
      v.env = EnvKind::Exponential;
      v.attack = en.Number("attack", 0.002, 0, kMaxSeconds);
      v.decay = en.Number("decay", 0.1, 0.0005, kMaxSeconds);
    }
  }
  return v;
}

// Deterministic noise: splitmix64 seeding an xorshift64*.
struct Noise {
  uint64_t s;
  explicit Noise(uint64_t seed) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The lowest bit is forced on because an xorshift state of 0 would stay 0 and give a constant.
    s = (z ^ (z >> 31)) | 1;
  }
  float Next() {  // uniform in [-1, 1)
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    uint64_t r = s * 0x2545F4914F6CDD1Dull;
    // Keeps the top 24 bits, which a float holds exactly, and maps them from [0, 1) to [-1, 1).
    return float(double(r >> 40) / double(1ull << 24) * 2.0 - 1.0);
  }
};

// Level at t seconds from the voice's start. With an attack of 0 the first test is false at t = 0,
// so the division by the attack time is not reached.
double Envelope(const Voice& v, double t) {
  switch (v.env) {
    case EnvKind::Adsr: {
      double level;
      if (t < v.attack) {
        level = t / v.attack;
      } else if (t < v.attack + v.decay) {
        // Falls in a line from 1 to the sustain level: with sustain 0.7, halfway through the decay
        // gives 1 - 0.3 * 0.5 = 0.85.
        level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
      } else {
        level = v.sustain;
      }
      if (t >= v.duration) {
        // Release from wherever the note was when it ended.
        double atOff = v.duration < v.attack ? v.duration / v.attack
                       : v.duration < v.attack + v.decay
                           ? 1 - (1 - v.sustain) * (v.duration - v.attack) / v.decay
                           : v.sustain;
        // Falls from that level to 0 over the release time; a release of 0 ends the note at once.
        level = v.release > 0 ? atOff * std::max(0.0, 1 - (t - v.duration) / v.release) : 0;
      }
      return level;
    }
    case EnvKind::Exponential: {
      double level = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) / v.decay);
      if (v.hasDuration) {  // cut at the duration with a short fade, not a click
        double fade = std::min(0.005, v.duration * 0.5);
        if (t > v.duration - fade) level *= std::max(0.0, (v.duration - t) / fade);
      }
      return level;
    }
    case EnvKind::Flat:
      break;
  }
  // A flat voice still ramps over 2 ms at each end to avoid clicks. A voice shorter than 4 ms uses
  // half its length for each ramp, so the two do not overlap.
  double fade = std::min(0.002, v.duration * 0.5);
  if (t < fade) return t / fade;
  if (t > v.duration - fade) return std::max(0.0, (v.duration - t) / fade);
  return 1;
}

// Renders one voice, mono, from its own time zero.
std::vector<float> RenderVoice(const Voice& v, int rate, uint64_t seed) {
  size_t n = static_cast<size_t>(std::ceil(v.Span() * rate));
  std::vector<float> out(n);
  Noise noise(seed);
  // phase counts cycles and is kept in [0, 1) by the wrap below; held is the noise value in use
  // until the next wrap.
  double phase = 0, held = noise.Next();
  double sweepT = v.sweepTime > 0 ? v.sweepTime : v.duration;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double f = v.frequency;
    if (v.frequencyEnd > 0) {
      // u stops at 1, so after the sweep time the voice stays at the end frequency.
      double u = std::min(1.0, t / sweepT);
      // From 440 to 880 Hz, the halfway point is about 622 Hz on the exponential sweep, an equal
      // musical step each way, and 660 Hz on the linear one.
      f = v.exponentialSweep ? v.frequency * std::pow(v.frequencyEnd / v.frequency, u)
                             : v.frequency + (v.frequencyEnd - v.frequency) * u;
    }
    double s = 0;
    switch (v.wave) {
      case Wave::Sine:
        s = std::sin(2 * kPi * phase);
        break;
      case Wave::Square:
        s = phase < v.duty ? 1 : -1;
        break;
      case Wave::Saw:
        s = 2 * phase - 1;
        break;
      case Wave::Triangle:
        s = 4 * std::fabs(phase - 0.5) - 1;
        break;
      case Wave::Noise:
        s = f > 0 ? held : noise.Next();
        break;
    }
    // The phase is summed step by step, not computed as f * t, so the waveform stays continuous
    // while the frequency sweeps.
    phase += f / rate;
    if (phase >= 1) {
      phase -= std::floor(phase);
      if (v.wave == Wave::Noise) held = noise.Next();  // sample and hold at the frequency
    }
    out[i] = float(s * Envelope(v, t));
  }
  // A one-pole low-pass follows the signal and is subtracted, which leaves the highs. At 44100 Hz
  // a cutoff of 1000 Hz gives a = 0.133. The filters run after the envelope, so they also smooth
  // or thin its edges.
  if (v.highPass > 0) {
    double a = 1 - std::exp(-2 * kPi * v.highPass / rate), low = 0;
    for (float& x : out) {
      low += a * (x - low);
      x = float(x - low);
    }
  }
  if (v.lowPass > 0) {
    double a = 1 - std::exp(-2 * kPi * v.lowPass / rate), y = 0;
    for (float& x : out) {
      y += a * (x - y);
      x = float(y);
    }
  }
  return out;
}

struct Event {
  Voice voice;
  uint64_t seed;
};

// "C4" = MIDI 60, "A4" = 69; sharps '#', flats 'b'.
bool ParseNote(const std::string& s, double& midi) {
  // Semitones above C, because octave numbers change at C while the letters start at A.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2) return false;
  char l = char(std::toupper(static_cast<unsigned char>(s[0])));
  if (l < 'A' || l > 'G') return false;
  int semis = base[l - 'A'];
  size_t i = 1;
  // Only a lowercase b in second place is a flat; the first letter is the note in either case.
  // "Bb2" is 11 - 1 = 10 semitones.
  if (s[i] == '#')
    semis++, i++;
  else if (s[i] == 'b')
    semis--, i++;
  if (i >= s.size()) return false;
  int octave = 0;
  bool neg = false;
  if (s[i] == '-') neg = true, i++;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    octave = octave * 10 + (s[i] - '0');
  }
  if (neg) octave = -octave;
  // "Bb2" gives (2 + 1) * 12 + 10 = 46. "Cb4" gives 59, just below C4, since the octave belongs to
  // the letter and not to the altered pitch.
  midi = (octave + 1) * 12 + semis;
  return true;
}

// Twelve semitones double the frequency: 69 is 440 Hz and 81 is 880 Hz.
double MidiToHz(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }

// Appends the sequence's notes as events; returns the pattern's length in seconds.
double ReadSequence(const json& j, const std::string& where, uint64_t seed,
                    std::vector<Event>& out) {
  Node n(j, where, {"tempo", "stepsPerBeat", "repeats", "tracks"});
  double tempo = n.Number("tempo", 120, 20, 400);
  int perBeat = n.Integer("stepsPerBeat", 4, 1, 16);
  int repeats = n.Integer("repeats", 1, 1, 256);
  // Seconds per step: tempo 120 with 4 steps per beat gives 0.125.
  double step = 60.0 / tempo / perBeat;
  if (!n.Has("tracks") || !n.At("tracks").is_array() || n.At("tracks").empty())
    Fail(n.Where("tracks"), "expected a list of tracks");
  const json& tracks = n.At("tracks");
  // The longest track sets the pattern length. It must be known before any track is expanded,
  // since shorter ones repeat to fill it. Malformed tracks are passed over here and reported by
  // the loop below.
  size_t steps = 0;
  for (size_t t = 0; t < tracks.size(); ++t) {
    const json& tr = tracks[t];
    if (tr.is_object() && tr.contains("notes") && tr["notes"].is_array())
      steps = std::max(steps, tr["notes"].size());
  }
  for (size_t t = 0; t < tracks.size(); ++t) {
    std::string tw = n.Where("tracks") + "[" + std::to_string(t) + "]";
    Node tn(tracks[t], tw, {"instrument", "notes", "gate", "gain", "transpose"});
    if (!tn.Has("instrument")) Fail(tn.Where("instrument"), "missing");
    Voice inst = ReadVoice(tn.At("instrument"), tn.Where("instrument"), true);
    double gate = tn.Number("gate", 0.9, 0.01, 16);
    double gain = tn.Number("gain", 1, 0, 16);
    double transpose = tn.Number("transpose", 0, -48, 48);
    if (!tn.Has("notes") || !tn.At("notes").is_array() || tn.At("notes").empty())
      Fail(tn.Where("notes"), "expected a list of notes");
    const json& notes = tn.At("notes");
    // Parse the pattern once: (step, held steps, frequency) per note.
    struct Hit {
      size_t step;
      int held;
      double hz;
    };
    std::vector<Hit> hits;
    for (size_t i = 0; i < notes.size(); ++i) {
      const json& e = notes[i];
      std::string ew = tn.Where("notes") + "[" + std::to_string(i) + "]";
      double midi = 0;
      if (e.is_null()) continue;
      if (e.is_number()) {
        midi = e.get<double>();
        if (midi < 0 || midi > 127) Fail(ew, "a MIDI note must be between 0 and 127");
        // MIDI numbers may have fractions, which gives pitches between the semitones.
        hits.push_back({i, 1, MidiToHz(midi + transpose)});
      } else if (e.is_string()) {
        std::string s = e.get<std::string>();
        if (s.empty() || s == ".") continue;
        if (s == "-") {
          // A hold must follow the note or another hold directly. C4, -, - becomes one hit at step
          // 0 held for 3 steps, while a rest in between makes the hold an error.
          if (hits.empty() || hits.back().step + hits.back().held != i)
            Fail(ew, "'-' holds a note, but no note sounds before it");
          hits.back().held++;
        } else if (s == "x") {
          // The -1 marks a hit at the instrument's own frequency; transpose does not touch it.
          hits.push_back({i, 1, -1});
        } else if (ParseNote(s, midi)) {
          hits.push_back({i, 1, MidiToHz(midi + transpose)});
        } else {
          Fail(ew, "'" + s + "' is not a note (like C4, F#3, Bb2), x, - or a rest");
        }
      } else {
        Fail(ew, "expected a note name, a MIDI number, or null");
      }
    }
    size_t len = notes.size();
    for (int r = 0; r < repeats; ++r)
      for (size_t rep = 0; rep * len < steps; ++rep)
        for (const Hit& h : hits) {
          size_t s = rep * len + h.step;
          // Cuts the last repeat where the lengths do not divide: a 6-step track in a 16-step
          // pattern starts its third round at step 12 and drops the hits at 16 and 17.
          if (s >= steps) continue;
          // The number of events so far goes into the seed, so repeated noise notes do not sound
          // identical.
          Event ev{inst, seed + out.size() * 7919 + 1};
          Voice& v = ev.voice;
          v.start = (double(r) * steps + s) * step;
          // A note held 2 steps of 0.125 s at gate 0.9 lasts 0.225 s; a gate above 1 makes it run
          // into the next.
          double noteLen = h.held * step * gate;
          // Plucked (exponential) instruments ring out on their own unless given a duration.
          if (v.env != EnvKind::Exponential) {
            v.duration = noteLen;
            v.hasDuration = true;
          }
          if (h.hz > 0) {
            // Keeps the sweep's ratio: an instrument going from 200 to 50 Hz played at 400 Hz ends
            // at 100. This must come before the frequency is overwritten on the next line.
            if (v.frequencyEnd > 0) v.frequencyEnd *= h.hz / v.frequency;
            v.frequency = h.hz;
          }
          v.gain *= gain;
          if (inst.hasSeed) ev.seed = inst.seed + out.size();
          out.push_back(ev);
        }
  }
  // Counts the steps alone; notes that ring past the last step are not included.
  return double(steps) * step * repeats;
}

std::shared_ptr<AudioClip> Render(const json& j, const std::string& name) {
  Node n(j, "",
         {"sampleRate", "channels", "seed", "gain", "normalize", "length", "loop", "voices",
          "sequence"});
  int rate = n.Integer("sampleRate", 44100, 8000, 96000);
  if (rate != 44100 && rate != 48000) Fail("sampleRate", "must be 44100 or 48000");
  int channels = n.Integer("channels", 1, 1, 2);
  uint64_t seed = static_cast<uint64_t>(n.Integer("seed", 1, 0, 2147483647));
  double gain = n.Number("gain", 1, 0, 16);
  double normalize = n.Number("normalize", -1, 0.01, 1);
  bool hasSequence = n.Has("sequence");
  bool loop = n.Bool("loop", hasSequence);

  std::vector<Event> events;
  if (n.Has("voices")) {
    const json& vs = n.At("voices");
    if (!vs.is_array()) Fail("voices", "expected a list");
    for (size_t i = 0; i < vs.size(); ++i) {
      Voice v = ReadVoice(vs[i], "voices[" + std::to_string(i) + "]", false);
      events.push_back({v, v.hasSeed ? v.seed : seed * 1000003 + i});
    }
  }
  double natural = 0;
  if (hasSequence) natural = ReadSequence(n.At("sequence"), "sequence", seed * 7777 + 17, events);
  if (events.empty()) Fail("", "no voices and no sequence notes: nothing to render");
  // Where the last sound ends, which can be later than the pattern's end.
  double tails = natural;
  for (const Event& e : events) tails = std::max(tails, e.voice.start + e.voice.Span());
  // A looping sequence keeps its exact pattern length so that it repeats in time. With a 2 s
  // pattern ringing until 2.3 s, the clip is 2 s and the last 0.3 s is mixed into its start;
  // without the loop the clip is 2.3 s.
  if (!hasSequence || !loop) natural = tails;
  double length = n.Number("length", natural, 0.001, kMaxSeconds);
  // Checked before rendering and on the tails, since each voice is rendered in full even when a
  // shorter length cuts it off.
  if (tails > kMaxSeconds) Fail("", "renders longer than " + Node::Fmt(kMaxSeconds) + " s");

  int frames = std::max(1, static_cast<int>(std::lround(length * rate)));
  auto clip = AudioClip::Create(name, frames, channels, rate);
  std::vector<float>& data = clip->data();
  for (const Event& e : events) {
    std::vector<float> mono = RenderVoice(e.voice, rate, e.seed);
    long long at = std::llround(e.voice.start * rate);
    // Equal-power panning over a quarter circle. Centre gives both sides a gain of 1, and pan -1
    // gives the left 1.414 and the right 0. A mono clip ignores pan.
    double a = (e.voice.pan + 1) * kPi / 4;
    float g[2] = {float(e.voice.gain), float(e.voice.gain)};
    if (channels == 2) {
      g[0] *= float(std::cos(a) * std::sqrt(2.0));
      g[1] *= float(std::sin(a) * std::sqrt(2.0));
    }
    for (size_t i = 0; i < mono.size(); ++i) {
      long long f = at + static_cast<long long>(i);
      if (f >= frames) {
        if (!loop) break;
        f %= frames;  // a loop's tails sound again at its start
      }
      for (int c = 0; c < channels; ++c) data[size_t(f) * channels + c] += mono[i] * g[c];
    }
  }
  // Measured on the unclamped sum, which may exceed 1. A peak of 2 with normalize 0.5 gives a
  // scale of 0.25; the recipe's gain multiplies on top, so it can still push samples into the
  // clamp.
  float peak = clip->Peak();
  double scale = gain;
  if (normalize > 0 && peak > 0) scale *= normalize / peak;
  for (float& s : data) s = std::clamp(float(s * scale), -1.0f, 1.0f);
  return clip;
}

}  // namespace

// Returns null on failure and sets error if the caller gave one. Both the recipe's own errors and
// those of the JSON library are caught here.
std::shared_ptr<AudioClip> RenderRecipe(const std::string& text, const std::string& name,
                                        std::string* error) {
  json j;
  std::string why;
  if (!ParseJson(text, j, why)) {
    // Drops the bracketed id that the JSON library puts before its message.
    auto p = why.find("] ");
    if (error)
      *error = "not valid JSON (" + (p == std::string::npos ? why : why.substr(p + 2)) + ")";
    return nullptr;
  }
  try {
    return Render(j, name);
  } catch (const RecipeError& e) {
    if (error) *error = e.what();
  } catch (const json::exception& e) {
    if (error) *error = e.what();
  }
  return nullptr;
}

}  // namespace engine
