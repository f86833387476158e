#include "engine/physics/Module.h"

namespace engine {
void InstallPhysics() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
