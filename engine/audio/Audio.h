#pragma once
// The audio output. Boot() opens no device: until the app calls Audio::Init, sound goes to the
// null backend, which runs the same mixer once a frame without a device, so sources, clip lengths
// and isPlaying behave exactly as with a sound card. The windowed app calls
// Audio::Init(AudioBackendKind::Sdl); headless runs (tests, bots) keep Null unless asked.
#include <string>
#include <vector>

namespace engine {

enum class AudioBackendKind { Null, Sdl };

struct AudioOptions {
  int sampleRate = 48000;   // asked of the device; it may pick another
  int bufferFrames = 1024;  // device buffer, frames
};

class Audio {
 public:
  // Opens the output. Sdl tries the configured SDL driver, then SDL's "dummy" driver, then the
  // null backend, each fallback with one log line. Returns the backend in use. Voices keep
  // playing across a switch.
  static AudioBackendKind Init(AudioBackendKind kind, const AudioOptions& options = {});
  // Closes the device (if any) and returns to the null backend.
  static void Shutdown();
  static AudioBackendKind Backend();
  // SDL's driver name ("pulseaudio", "alsa", "dummy"), or "null".
  static const std::string& DriverName();
  // Output sample rate in Hz (stereo float).
  static int SampleRate();

  // Null backend: keep what the mixer renders each frame (interleaved stereo) for tests and
  // tools; TakeCapture hands it over and clears it.
  static void SetCapture(bool on);
  static std::vector<float> TakeCapture();
  // Voices the mixer holds after its last render (the null backend: after this frame).
  static int ActiveVoices();
  // Silences every voice now (sources are not told; use AudioSource::Stop for that).
  static void StopAllVoices();

  // The end-of-frame step: advances sources by the real frame time, then hands the frame's
  // commands to the output (the null backend renders here). Called by the engine's frame hook.
  static void EndFrame(float unscaledDeltaTime);
  // Engine reset: stops every voice, drops captures.
  static void Reset();
};

}  // namespace engine
