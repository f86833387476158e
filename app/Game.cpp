#include "app/Runner.h"

namespace app {

void InstallGame(const Options&) {}

}  // namespace app
