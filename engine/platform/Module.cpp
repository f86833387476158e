#include "engine/platform/Module.h"

namespace engine {
void InstallPlatform() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
