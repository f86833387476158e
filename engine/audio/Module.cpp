#include "engine/audio/Module.h"

namespace engine {
void InstallAudio() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
