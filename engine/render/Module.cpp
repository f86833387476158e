#include "engine/render/Module.h"

namespace engine {
void InstallRender() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
