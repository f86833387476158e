#include "engine/content/Module.h"

namespace engine {
void InstallContent() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
