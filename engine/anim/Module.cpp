#include "engine/anim/Module.h"

namespace engine {
void InstallAnim() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
