#include "engine/ui/Module.h"

namespace engine {
void InstallUi() {
  static bool done = false;
  if (done) return;
  done = true;
}
}  // namespace engine
