#include "engine/net/Module.h"

namespace engine {
void InstallNet() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
