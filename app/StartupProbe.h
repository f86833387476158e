#pragma once
// --until-interactive: ends the run at the end of the first frame on which the main menu
// answers a tap (its campaign button is on screen and a touch at its centre reaches it), and
// reports how long the start took, from the start of main().
#include <chrono>

namespace app {

// Installs the probe; `started` is when main() began.
void InstallStartupProbe(std::chrono::steady_clock::time_point started);

}  // namespace app
