#include "app/Runner.h"
#include "engine/core/Log.h"

namespace app {

long long RunWindowed(const Options& o) {
  // The window backend plugs in here.
  engine::Log::Warning("No window backend in this build; running headless");
  return RunHeadless(o);
}

}  // namespace app
