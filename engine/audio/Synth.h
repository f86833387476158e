#pragma once
// Sound recipes: small JSON documents rendered to clips at load. Rendering is deterministic (noise
// comes from the recipe's seed), so a recipe always gives the same samples.
//
// {
//   "sampleRate": 44100,          44100 or 48000 (default 44100)
//   "channels": 1,                1 or 2 (default 1)
//   "seed": 7,                    noise seed (default 1)
//   "gain": 0.8,                  applied to the mix (default 1)
//   "normalize": 0.9,             optional: scale so the peak is this
//   "length": 1.5,                optional: seconds; default: where the last sound ends
//   "loop": true,                 tails past the length wrap to the start (default: true with a
//                                 sequence, else false)
//   "voices": [ voice, ... ],     one-off sounds, layered
//   "sequence": {                 a step sequencer for music loops
//     "tempo": 120, "stepsPerBeat": 4, "repeats": 2,
//     "tracks": [ { "instrument": voice, "notes": ["C4", "-", "", "x", 64, ...],
//                   "gate": 0.9, "gain": 1, "transpose": 0 } ]
//   }
// }
// voice: { "wave": "sine" | "square" | "saw" | "triangle" | "noise",
//          "frequency": 440, "frequencyEnd": 110, "sweep": "exponential" | "linear",
//          "sweepTime": 0.2, "duty": 0.5, "start": 0, "duration": 0.3, "gain": 1, "pan": 0,
//          "envelope": { "type": "adsr", "attack", "decay", "sustain", "release" }
//                    | { "type": "exponential", "attack", "decay" },   decay: time constant, s
//          "lowPass": 4000, "highPass": 100, "seed": 3 }
// Notes: a name ("C4", "F#3", "Bb2"), a MIDI number, "x" (the instrument's own frequency),
// "-" (holds the previous note one more step) or "" / "." / null (rest). A track shorter than
// the longest one repeats to fill it. Unknown keys are errors, so typos do not pass silently.
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// Renders a recipe; on failure returns null and sets *error to one line (no file name).
std::shared_ptr<AudioClip> RenderRecipe(const std::string& jsonText, const std::string& name,
                                        std::string* error);

}  // namespace engine
