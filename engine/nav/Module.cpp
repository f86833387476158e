#include "engine/nav/Module.h"

namespace engine {
void InstallNav() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
