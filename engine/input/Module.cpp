#include "engine/input/Module.h"

namespace engine {
void InstallInput() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
