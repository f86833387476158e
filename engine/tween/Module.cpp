#include "engine/tween/Module.h"

namespace engine {
void InstallTween() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
